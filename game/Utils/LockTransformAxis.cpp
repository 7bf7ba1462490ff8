#include "game/Utils/LockTransformAxis.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"

void LockTransformAxis::Update() {
    if (WorkInPlayMode) Lock();
}

void LockTransformAxis::Lock() {
    engine::Transform& t = transform();
    glm::vec3 position = t.position();
    if (PositionX) position.x = 0;
    if (PositionY) position.y = 0;
    if (PositionZ) position.z = 0;
    t.SetPosition(position);

    glm::quat rotation = t.rotation();
    if (RotationX) rotation.x = 0;
    if (RotationY) rotation.y = 0;
    if (RotationZ) rotation.z = 0;
    if (RotationW) rotation.w = 0;
    // The transform keeps rotations of unit length, so what is left is normalised; with
    // all four components locked nothing is left, and the rotation becomes none.
    if (glm::dot(rotation, rotation) < 1e-12f) rotation = glm::quat(1, 0, 0, 0);
    t.SetRotation(rotation);

    glm::vec3 scale = t.localScale();
    if (ScaleX) scale.x = 1;
    if (ScaleY) scale.y = 1;
    if (ScaleZ) scale.z = 1;
    t.SetLocalScale(scale);
}
