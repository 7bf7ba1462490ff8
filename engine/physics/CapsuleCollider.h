#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis: `height` is its whole length, end caps included (a
// height under twice the radius makes a sphere).
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 x, 1 y, 2 z

  protected:
    Shape LocalShape() const override;
};

}  // namespace engine
