#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around the collider's centre, turned and scaled with its object.
class BoxCollider : public Collider {
  public:
    glm::vec3 size() const { return size_; }
    void SetSize(glm::vec3 size) {
        size_ = size;
        Changed();
    }

  protected:
    Shape LocalShape() const override;

  private:
    glm::vec3 size_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
