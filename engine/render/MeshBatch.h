#pragma once
// Draws the mesh renderers of its object and of the objects below it as one mesh with a
// colour per vertex: a character's dozen parts, or a wall and its skirting, become one draw,
// which is what a software renderer pays for most. Below it means down to the next batch:
// an object further down with a batch of its own draws its part of the tree itself.
//
// The rule the front end keeps: a mesh renderer under an enabled batch is drawn only by
// that batch (Of() names it), never on its own. A renderer with no enabled batch on its
// object or above draws itself.
//
// Refresh() gathers the parts as they stand (each renderer's shape, its pose relative to
// the batch's object, its material's colour); version() grows only when one of them changed
// (a mood's tint, a clip posing a face, a part switched off, the feet), so that the front end
// rebuilds the merged mesh then and not every frame. Moving the batch's object itself changes
// nothing in the mesh: it is drawn where the object is.
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class Model;
class Renderer;

class MeshBatch final : public Component {
  public:
    struct Part {
        PrimitiveMesh mesh = PrimitiveMesh::Box;
        const Model* model = nullptr;  // when set, drawn instead of `mesh`
        glm::mat4 pose{1.0f};          // relative to the batch's object
        bool hasMaterial = false;      // without one the front end picks its own colour
        glm::vec4 color{1.0f};         // the first material's colour
        bool transparent = false;      // the first material is see-through

        bool operator==(const Part&) const = default;
    };

    // Wall feet: upright faces of parts that stand on the batch object's origin (none of
    // their lowest point below it) are drawn darker toward it, as the light reaches less
    // of a wall's foot. footShade is how much darker right at the origin (0: not at all);
    // the shade fades out footHeight above it, in the batch object's own units. Parts that
    // reach below the origin (a floor's slab) are left as they are.
    float footShade = 0;
    float footHeight = 0.5f;

    // Gathers the parts as they are now; parts shrunk to nothing are left out.
    void Refresh();
    const std::vector<Part>& parts() const { return parts_; }
    // Grows whenever Refresh finds the parts changed; unique across every batch, so that
    // a cache of merged meshes keyed by batch can never take a new batch for an old one.
    std::uint64_t version() const { return version_; }

    // The batch that draws this renderer: the nearest enabled one on its object or above
    // it, or none.
    static const MeshBatch* Of(const Renderer& renderer);

  private:
    void Gather(const Transform& at, const glm::mat4& pose, std::vector<Part>& into) const;

    std::vector<Part> parts_;
    std::vector<Part> scratch_;
    float footShadeSeen_ = 0;
    float footHeightSeen_ = 0;
    std::uint64_t version_ = 0;
    static inline std::uint64_t versions_ = 0;
};

}  // namespace engine
