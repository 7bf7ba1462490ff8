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
    transform().LookAt(camera->position(), glm::vec3(0, 1, 0));
}
