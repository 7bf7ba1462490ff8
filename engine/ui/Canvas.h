#pragma once
// The root of a piece of user interface. A canvas covers the whole screen; what is under it is
// laid out in reference units and scaled to the screen as a scale-with-screen-size canvas is:
// the ratios of the screen's width and height to the reference resolution are blended in log
// space by matchWidthOrHeight (0 follows the width, 1 the height), so that a layout made for a
// phone keeps its proportions on every other one.
//
// A canvas under another canvas is laid out as an ordinary rect of its parent and drawn with
// it; disabling it hides what is under it.
#include <glm/vec2.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Graphic;
class SceneObject;

class Canvas : public Component {
  public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;  // a higher order draws over a lower one

    // Screen pixels per reference unit, from the current screen size (the root canvas's).
    float scaleFactor() const;
    // The canvas in reference units: the screen divided by the scale factor.
    glm::vec2 referenceSize() const;
    // What the canvas covers, in reference units, from its bottom left corner.
    Rect rect() const { return {glm::vec2(0.0f), referenceSize()}; }

    // A root canvas has no canvas above it.
    bool isRootCanvas() const;
    const Canvas& rootCanvas() const;

    // The graphics this canvas draws, back to front (hierarchy order): enabled, on active
    // objects with a RectTransform, under no disabled canvas.
    std::vector<Graphic*> Graphics() const;

    // The root canvases that draw, back to front: by sortingOrder, equal orders in hierarchy
    // order (scenes in load order, the persistent scene last).
    static std::vector<Canvas*> Canvases();
    // The nearest canvas on the object or above it, and the top-most one; none outside a canvas.
    static Canvas* NearestOf(const SceneObject& object);
    static Canvas* RootOf(const SceneObject& object);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
