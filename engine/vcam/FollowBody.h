#pragma once
// The body stage of a virtual camera: where the camera stands relative to the target it
// follows. It sits on the virtual camera's own object, and the camera brain reads it there.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class FollowBody : public Component {
  public:
    // World-space offset from the followed target to the camera. Zero means "no offset":
    // the camera then backs off from the target along its own forward axis instead.
    glm::vec3 followOffset{0.0f};
    // How far the camera backs off along its forward axis when the offset is zero.
    float cameraDistance = 10;

    // Where the camera stands for a target at targetPosition, looking along forward.
    glm::vec3 CameraPosition(glm::vec3 targetPosition, glm::vec3 forward) const;
};

}  // namespace engine
