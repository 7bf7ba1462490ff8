#pragma once
// Base of what a canvas draws: a tint, and whether a press can land on it. A graphic is laid
// out by the RectTransform on its object; one without draws nothing.
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    glm::vec4 color{1.0f};
    // A press over a raycast target lands on it (and so on nothing drawn below it).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The root canvas it is drawn in, if any.
    Canvas* canvas() const;

  protected:
    Graphic() = default;
};

}  // namespace engine
