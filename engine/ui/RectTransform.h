#pragma once
// The rectangle a piece of user interface occupies, anchored in its parent's rectangle. It sits
// beside the object's Transform, which plays no part in the layout.
//
// The anchors pick a point or a span of the parent rect (0..1 on each axis). The pivot is the
// point of this rect (0..1) that anchoredPosition places, as an offset from the anchors'
// reference point (the anchors blended by the pivot). sizeDelta is the size minus the anchors'
// span: with both anchors at one point it is the size, with the anchors stretched over the
// parent it is how much larger than the parent's span the rect is.
//
// The parent rect is that of the nearest RectTransform above; the root of a canvas covers the
// whole canvas whatever its own fields say. Everything is worked out when asked, from the
// current screen size, so a resize or an edit shows at once.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // In the canvas's reference units, from the canvas's bottom left corner.
    Rect rect() const;
    // In screen pixels, from the screen's bottom left corner.
    Rect ScreenRect() const;
    // What this rect is anchored in; outside every canvas, the screen at one unit a pixel.
    Rect ParentRect() const;
    bool ContainsScreenPoint(glm::vec2 screen) const { return ScreenRect().Contains(screen); }

    // The root canvas this rect is laid out in, if any.
    Canvas* canvas() const;

    // Anchors over the whole parent with no offset: the rect is the parent's.
    void StretchToParent();
};

}  // namespace engine
