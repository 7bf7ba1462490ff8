/*
 * Keeps a number inside a range and shows it by moving the anchors of a fill and a handle. A drag
 * turns the pointer's x into a share of DragArea, then passes through SetNormalizedValue and
 * SetValue to Constrain and Refresh, and listeners are told last.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The rect of the nearest RectTransform above a rect, in screen pixels.
bool ParentScreenRect(const RectTransform& child, Rect& out) {
    for (const Transform* t = child.transform().parent(); t; t = t->parent()) {
        if (const auto* parent = t->gameObject().GetComponent<RectTransform>()) {
            out = parent->ScreenRect();
            return true;
        }
    }
    return false;
}

}  // namespace

Slider::Slider() {
    fillRect.SetFieldName("fillRect");
    handleRect.SetFieldName("handleRect");
}

float Slider::Constrain(float value) const {
    // The range may be given backwards, and std::clamp needs its low bound first.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    // A NaN would pass through std::clamp unchanged.
    if (std::isnan(value)) return low;
    const float constrained = std::clamp(value, low, high);
    if (!wholeNumbers) return constrained;
    // The nearest whole number inside the range; a range with none keeps the plain value.
    const float lowWhole = std::ceil(low);
    // A range of 0.5 to 3.5 allows 1 to 3, so 3.5 rounds to 4 and is brought back to 3. A range of
    // 0.2 to 0.8 gives 1 and 0, so it holds no whole number.
    const float highWhole = std::floor(high);
    if (lowWhole > highWhole) return constrained;
    return std::clamp(std::round(constrained), lowWhole, highWhole);
}

void Slider::SetValue(float value) {
    // Both sides of the comparison are constrained values, so with wholeNumbers set, going from 2
    // to 2.4 notifies nobody.
    const float before = this->value();
    SetValueWithoutNotify(value);
    if (this->value() != before) onValueChanged.Invoke();
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Constrain(value);
    Refresh();
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero. A backwards range still works: from 10 to 0, a value of 2.5 gives
    // 0.75.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::Refresh() {
    value_ = Constrain(value_);
    const float normalized = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = normalized;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = normalized;
        handle->anchorMax.x = normalized;
    }
}

Rect Slider::DragArea() const {
    Rect area;
    if (const RectTransform* handle = handleRect.get(); handle && ParentScreenRect(*handle, area))
        return area;
    if (const RectTransform* fill = fillRect.get(); fill && ParentScreenRect(*fill, area))
        return area;
    if (const auto* own = GetComponent<RectTransform>()) return own->ScreenRect();
    return area;
}

void Slider::DragTo(glm::vec2 screen) {
    const Rect area = DragArea();
    // Also covers a slider with no rect to use, whose area is empty.
    if (area.width() <= 0.0f) return;
    SetNormalizedValue((screen.x - area.min.x) / area.width());
}

}  // namespace engine
