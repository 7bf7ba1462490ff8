#pragma once
// A virtual camera: a description of how the main camera should see the scene (what it
// follows, from where, through which lens). It does nothing itself; the CameraBrain on the
// main camera applies the live one after every frame's updates.
//
// The live virtual camera is the one of highest priority among the enabled virtual cameras
// on active objects; on a tie, the one enabled most recently.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class FollowBody;

class VirtualCamera : public Component {
  public:
    // What the main camera sees through while this one is live.
    struct Lens {
        float orthographicSize = 5;  // half the view height in world units
        float fieldOfView = 60;      // vertical, in degrees
    };

    Ref<Transform> Follow;  // the target the body stage places the camera against
    int priority = 10;
    Lens lens;

    ~VirtualCamera() override;

    // The body stage on this object, or none when it carries no FollowBody.
    FollowBody* GetBody() const;

    // The live virtual camera, or none when no virtual camera is enabled.
    static VirtualCamera* Live();

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::uint64_t enabledAt_ = 0;  // when it was last enabled, for ties in priority
};

}  // namespace engine
