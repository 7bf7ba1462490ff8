#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis: `height` is its whole length, end caps included (a
// height under twice the radius makes a sphere).
class CapsuleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        Changed();
    }
    float height() const { return height_; }
    void SetHeight(float height) {
        height_ = height;
        Changed();
    }
    int direction() const { return direction_; }  // 0 x, 1 y, 2 z
    void SetDirection(int direction) {
        direction_ = direction;
        Changed();
    }

  protected:
    Shape LocalShape() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
