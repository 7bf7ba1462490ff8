#pragma once
// Turns its object to face the camera, after all per-frame updates, so that the picture
// drawn in the object's plane (a label, an emoji) always looks at the player. It faces the
// camera's position, not its viewing direction. Outside play it does nothing.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/Component.h"

namespace engine {
class Camera;
}

class BillboardSprite : public engine::Component {
  public:
    engine::Ref<engine::Transform> mainCamera;  // filled with the main camera's when empty
    engine::Ref<engine::Camera> main;           // filled with the main camera when empty

    void Update() override;
    void LateUpdate() override;

  private:
    // What the last turn was worked out from: while the camera, the parent's place and the
    // object's own local pose stay the same, the turn it made still holds, and it is not
    // made again (a turn marks the object moved for the physics).
    struct Turned {
        glm::vec3 camera{};
        glm::mat4 parent{};
        glm::vec3 localPosition{};
        glm::quat localRotation{};
    };
    std::optional<Turned> turned_;
};
