#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around the collider's centre, turned and scaled with its object.
class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f, 1.0f, 1.0f};

  protected:
    Shape LocalShape() const override;
};

}  // namespace engine
