#pragma once
// The scene's light: one soft directional light over a sky-to-floor ambient. The light
// falls along the object's forward axis. The front end lights every mesh with the first
// enabled one it finds (none: a light from above, a little from the left and the front).
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class Light : public Component {
  public:
    glm::vec4 color{1.0f};
    float intensity = 1;
    glm::vec4 skyColor{0.68f, 0.68f, 0.68f, 1.0f};     // ambient from above
    glm::vec4 groundColor{0.58f, 0.58f, 0.58f, 1.0f};  // ambient from below
    glm::vec4 shadowColor{0.12f, 0.1f, 0.16f, 1.0f};   // of blob shadows and wall-base shade
};

}  // namespace engine
