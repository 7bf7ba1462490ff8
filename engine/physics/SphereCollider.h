#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around the collider's centre; its radius grows with the largest axis of the
// object's scale.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

  protected:
    Shape LocalShape() const override;
};

}  // namespace engine
