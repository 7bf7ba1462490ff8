#pragma once
// A value between minValue and maxValue, shown by a fill (and, if it has one, a handle) that
// follows it from left to right. Pressing the slider and dragging sets the value from where
// the pointer is over the fill area.
//
// The value is a plain float with a setter, so that tweens can drive it: it is kept inside
// the range, rounded when wholeNumbers is set, and onValueChanged runs when it changes.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Hook.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

class Slider : public Component {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    // The fill's anchorMax.x follows the normalized value (anchorMin.x stays at 0); the
    // handle's two anchors.x follow it.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Hook onValueChanged;

    Slider();

    float value() const { return Constrain(value_); }
    void SetValue(float value);
    // For settings screens showing a stored value: no listener hears it.
    void SetValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue; 0 for an empty range.
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    // Moves the fill and the handle to the value; call after changing the range or the rects
    // by code (SetValue and enabling do it themselves).
    void Refresh();

    // Where a drag over the slider maps onto the range, in screen pixels: the handle's parent
    // rect, else the fill's, else the slider's own.
    Rect DragArea() const;
    // Sets the value from a screen point over the drag area (outside it, the nearer end).
    void DragTo(glm::vec2 screen);

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    void OnEnable() override { Refresh(); }

  private:
    friend void RegisterUi();
    float Constrain(float value) const;

    float value_ = 0;
};

}  // namespace engine
