#pragma once
// Draws one of the primitive shapes with its materials, or, when it names a model, the
// model's parts, each in its own colour times the renderer's material colour (so that a
// white material shows the parts as authored and a see-through one fades them all).
// Under an enabled MeshBatch (on its object or above) it is drawn only by that batch, as
// part of the batch's one mesh, never on its own.
#include "engine/render/Renderer.h"

namespace engine {

class Model;

// Every shape is one unit across, centred on the origin: a box of side 1 (a rounded box with
// its edges rounded off), a sphere of diameter 1, a capsule and a cylinder of radius 0.5 and
// height 2 along y, a cone of radius 0.5 and height 1 along y (tip up), a ring of diameter 1
// around y whose tube is 0.2 thick (torus), the upper half of that ring standing in the
// x-y plane (arc), a plane of 1 x 1 facing up and a quad of 1 x 1 facing -z.
enum class PrimitiveMesh {
    Box,
    Sphere,
    Capsule,
    Cylinder,
    Plane,
    Quad,
    RoundedBox,
    Cone,
    Torus,
    Arc
};

class MeshRenderer : public Renderer {
  public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Model* model = nullptr;  // when set, drawn instead of `mesh`
};

}  // namespace engine
