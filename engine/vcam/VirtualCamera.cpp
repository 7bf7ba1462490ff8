/*
 * Keeps a list of the enabled virtual cameras and picks the live one from it on request. Enabling
 * adds a camera and stamps it from a shared counter; disabling or destruction takes it out, since
 * the list holds plain pointers.
 */
#include "engine/vcam/VirtualCamera.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/vcam/FollowBody.h"

namespace engine {
namespace {

// Virtual cameras between their OnEnable and OnDisable, so that finding the live one never
// walks the whole world.
std::vector<VirtualCamera*>& EnabledCameras() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}

void Forget(VirtualCamera* camera) {
    auto& cameras = EnabledCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

std::uint64_t enableCount = 0;

}  // namespace

VirtualCamera::~VirtualCamera() {
    Forget(this);
}

void VirtualCamera::OnEnable() {
    // Dropping an earlier entry first keeps a repeated OnEnable from listing the camera twice.
    Forget(this);
    EnabledCameras().push_back(this);
    enabledAt_ = ++enableCount;
}

void VirtualCamera::OnDisable() {
    Forget(this);
}

FollowBody* VirtualCamera::GetBody() const {
    return GetComponent<FollowBody>();
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* live = nullptr;
    for (VirtualCamera* camera : EnabledCameras()) {
        if (!camera->isActiveAndEnabled() || camera->destroyRequested()) continue;
        // Priorities 10, 20 and 20 with stamps 3, 1 and 2 give the last camera: 20 beats 10, then
        // stamp 2 beats 1.
        if (!live || camera->priority > live->priority ||
            (camera->priority == live->priority && camera->enabledAt_ > live->enabledAt_))
            live = camera;
    }
    return live;
}

}  // namespace engine
