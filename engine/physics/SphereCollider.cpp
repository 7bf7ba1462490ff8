/*
 * Describes the collider as a sphere of its current radius, unscaled.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

Collider::Shape SphereCollider::LocalShape() const {
    return {.kind = Shape::Kind::Sphere, .radius = radius_};
}

}  // namespace engine
