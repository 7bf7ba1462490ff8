/*
 * Computes layout rectangles by recursion: rect() asks ParentRect(), which asks the rect() of the
 * nearest RectTransform above, until a root canvas or the screen ends the climb. Only ScreenRect
 * applies the canvas's scale factor.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect RectTransform::rect() const {
    if (const Canvas* own = GetComponent<Canvas>(); own && own->isRootCanvas()) return own->rect();
    const Rect parent = ParentRect();
    const glm::vec2 lowAnchor = parent.min + parent.size() * anchorMin;
    const glm::vec2 highAnchor = parent.min + parent.size() * anchorMax;
    const glm::vec2 size = highAnchor - lowAnchor + sizeDelta;
    // On one axis, with a parent from 0 to 800, anchors and pivot at 0.5, anchoredPosition 10 and
    // sizeDelta 100, both anchors fall at 400, the pivot point at 410, and the rect runs from 360
    // to 460.
    const glm::vec2 pivotPoint = lowAnchor + (highAnchor - lowAnchor) * pivot + anchoredPosition;
    const glm::vec2 min = pivotPoint - size * pivot;
    return {min, min + size};
}

Rect RectTransform::ParentRect() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const SceneObject& above = t->gameObject();
        // Tested before the RectTransform, so a root canvas's object needs none of its own.
        if (const Canvas* canvas = above.GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
            return canvas->rect();
        if (const RectTransform* parent = above.GetComponent<RectTransform>())
            return parent->rect();
    }
    return {glm::vec2(0.0f), glm::vec2(Screen::width(), Screen::height())};
}

Rect RectTransform::ScreenRect() const {
    const Canvas* root = canvas();
    return root ? rect().Scaled(root->scaleFactor()) : rect();
}

Canvas* RectTransform::canvas() const {
    return Canvas::RootOf(gameObject());
}

void RectTransform::StretchToParent() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

}  // namespace engine
