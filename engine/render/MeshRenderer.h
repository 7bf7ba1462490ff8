#pragma once
// Draws one of the primitive shapes with its materials.
#include "engine/render/Renderer.h"

namespace engine {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad };

class MeshRenderer : public Renderer {
  public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
};

}  // namespace engine
