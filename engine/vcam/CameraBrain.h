#pragma once
// Sits on the main camera and, after every frame's updates, places it as the live virtual
// camera says: at the follow target's world position plus the body stage's offset (or backed
// off along the camera's forward axis when the offset is zero), and through the live virtual
// camera's lens. The camera keeps its own rotation: the slant it looks at the rooms with is
// authored on the camera itself.
//
// The live virtual camera's own object is moved along, so that it always stands where the
// camera is. A live virtual camera without a follow target or without a body stage stays
// where it is (where it was last placed, or where it was authored) and the camera joins it
// there: losing the target leaves the camera still. With no live virtual camera the camera
// is left alone.
#include "engine/core/Component.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Component {
  public:
    // The virtual camera applied on the last LateUpdate, or none.
    VirtualCamera* activeVirtualCamera() const { return activeVirtualCamera_.get(); }

    void LateUpdate() override;

  private:
    Ref<VirtualCamera> activeVirtualCamera_;
};

}  // namespace engine
