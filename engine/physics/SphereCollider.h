#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around the collider's centre; its radius grows with the largest axis of the
// object's scale.
class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        Changed();
    }

  protected:
    Shape LocalShape() const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
