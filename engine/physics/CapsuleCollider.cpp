/*
 * Describes the capsule in local units, with height as its whole length.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

Collider::Shape CapsuleCollider::LocalShape() const {
    return {.kind = Shape::Kind::Capsule,
            .radius = radius_,
            .height = height_,
            .direction = direction_};
}

}  // namespace engine
