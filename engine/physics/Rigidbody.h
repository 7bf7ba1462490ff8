#pragma once
#include "engine/core/Component.h"

namespace engine {

// Marks a body: the colliders on its object and below it belong to it, and a ray that
// hits one of them reports the body's transform. There are no dynamics.
class Rigidbody : public Component {
  public:
    ~Rigidbody() override;
};

}  // namespace engine
