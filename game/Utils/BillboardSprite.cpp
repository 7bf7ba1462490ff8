/*
 * Update looks for the main camera until both references are filled, keeping one that was set
 * beforehand, and LateUpdate turns the object using the position alone.
 */
#include "game/Utils/BillboardSprite.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

void BillboardSprite::Update() {
    if (mainCamera.get() && main.get()) return;  // filled once and kept
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    if (!mainCamera.get()) mainCamera = &camera->transform();
    if (!main.get()) main = camera;
}

void BillboardSprite::LateUpdate() {
    engine::Transform* camera = mainCamera.get();
    if (!camera) return;
    engine::Transform& self = transform();
    const glm::vec3 at = camera->position();
    const glm::mat4 parent = self.parent() ? self.parent()->localToWorldMatrix() : glm::mat4(1);
    if (turned_ && turned_->camera == at && turned_->parent == parent &&
        turned_->localPosition == self.localPosition() &&
        turned_->localRotation == self.localRotation())
        return;
    self.LookAt(at, glm::vec3(0, 1, 0));
    // Recorded after LookAt, so the stored rotation is the result of the turn; the rotation from
    // before it would fail the comparison on the next frame.
    turned_ = Turned{at, parent, self.localPosition(), self.localRotation()};
}
