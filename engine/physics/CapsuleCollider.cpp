#include "engine/physics/CapsuleCollider.h"

namespace engine {

Collider::Shape CapsuleCollider::LocalShape() const {
    return {
        .kind = Shape::Kind::Capsule, .radius = radius, .height = height, .direction = direction};
}

}  // namespace engine
