/*
 * Describes the box by its full size, before scaling.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

Collider::Shape BoxCollider::LocalShape() const {
    return {.kind = Shape::Kind::Box, .size = size_};
}

}  // namespace engine
