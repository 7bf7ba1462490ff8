#pragma once
// Gives one camera the orthographic size of another, every frame of play after all
// per-frame updates.
#include "engine/core/Component.h"

namespace engine {
class Camera;
}

class CopyCameraOrthoZoom : public engine::Component {
  public:
    engine::Ref<engine::Camera> thisCamera;
    engine::Ref<engine::Camera> sourceCamera;

    void LateUpdate() override;
};
