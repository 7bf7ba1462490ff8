/*
 * Runs a zoom change as a float tween from the zoom read at the call to the authored target,
 * writing each value to the orthographic size or to the follow body's camera distance.
 */
#include "game/Utils/TweenVirtualCamZoom.h"

#include "engine/tween/Tweens.h"
#include "engine/vcam/FollowBody.h"
#include "engine/vcam/VirtualCamera.h"

engine::FollowBody& TweenVirtualCamZoom::GetVCamComponent() const {
    engine::Ref<engine::FollowBody> body(vCamTarget->GetBody());
    body.SetFieldName("vCamTarget's body stage");
    return *body;
}

float TweenVirtualCamZoom::CurrentZoom() const {
    if (zoomType == ZoomType::Ortho) return vCamTarget->lens.orthographicSize;
    return GetVCamComponent().cameraDistance;
}

void TweenVirtualCamZoom::DoZoomChange() {
    const float start = CurrentZoom();
    engine::Ref<engine::VirtualCamera> camera = vCamTarget;
    // The body is fetched for Perspective alone, since the Ortho branch never uses it.
    engine::Ref<engine::FollowBody> body =
        zoomType == ZoomType::Perspective ? &GetVCamComponent() : nullptr;
    // Copied for the lambda, as camera and body are, so editing the component's fields mid-tween
    // does not redirect it.
    const ZoomType kind = zoomType;
    engine::Tweens::To([start] { return start; },
                       [camera, body, kind](float value) {
                           if (kind == ZoomType::Ortho)
                               camera->lens.orthographicSize = value;
                           else
                               body->cameraDistance = value;
                       },
                       zoomTarget, duration, vCamTarget.get());
}
