#pragma once
// Turns its object to face the camera, after all per-frame updates, so that the picture
// drawn in the object's plane (a label, an emoji) always looks at the player. It faces the
// camera's position, not its viewing direction. Outside play it does nothing.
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
};
