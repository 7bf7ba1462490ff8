#pragma once
// Tweens a virtual camera's zoom to an authored value: its lens's orthographic size, or
// for a perspective camera the distance its body stage keeps from the target (the field
// of view is never touched). Two zoom changes at once both write until the earlier ends.
#include "engine/core/Component.h"

namespace engine {
class FollowBody;
class VirtualCamera;
}  // namespace engine

class TweenVirtualCamZoom : public engine::Component {
  public:
    enum class ZoomType { Ortho = 0, Perspective = 1 };

    engine::Ref<engine::VirtualCamera> vCamTarget;
    float zoomTarget = 0;
    ZoomType zoomType = ZoomType::Ortho;
    float duration = 0;

    void DoZoomChange();

  private:
    float CurrentZoom() const;
    engine::FollowBody& GetVCamComponent() const;
};
