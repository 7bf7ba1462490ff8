#pragma once
#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Where a ray met a collider. The pointers are good until the collider is destroyed.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // the surface's outward unit normal at the point
    float distance = 0;      // from the ray's origin, along its direction
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, if it has one
    Transform* transform = nullptr;  // the body's transform, or the collider's own
};

}  // namespace engine
