#include "engine/vcam/CameraBrain.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/vcam/FollowBody.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

void CameraBrain::LateUpdate() {
    VirtualCamera* live = VirtualCamera::Live();
    activeVirtualCamera_ = live;
    if (!live) return;

    // The live virtual camera's object goes where its body puts it, and the camera joins
    // it there; without a target or a body it stays put.
    Transform& pose = transform();
    const Transform* target = live->Follow.get();
    const FollowBody* body = live->GetBody();
    if (target && body)
        live->transform().SetPosition(body->CameraPosition(target->position(), pose.forward()));
    pose.SetPosition(live->transform().position());

    if (Camera* camera = GetComponent<Camera>()) {
        camera->orthographicSize = live->lens.orthographicSize;
        camera->fieldOfView = live->lens.fieldOfView;
    }
}

}  // namespace engine
