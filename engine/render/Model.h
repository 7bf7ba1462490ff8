#pragma once
// A model made of primitive parts, a settings asset designers write: a bed is a frame, a
// mattress and a pillow. Each part is a primitive shape (see PrimitiveMesh) with a pose
// relative to the object that draws the model, and a colour.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class Model : public Asset {
  public:
    struct Part {
        std::string name;  // for the designer; nothing reads it
        PrimitiveMesh shape = PrimitiveMesh::Box;
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f};  // Euler degrees
        glm::vec3 scale{1.0f};
        glm::vec4 color{1.0f};
    };

    std::vector<Part> parts;
};

}  // namespace engine
