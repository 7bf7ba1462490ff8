#pragma once
// Base of the mesh renderers: the materials they are drawn with. The component's own
// enabled flag says whether it is drawn.
//
// sharedMaterials are assets, shared with every renderer that names them. materials() gives
// this renderer its own copies, made on the first call and kept for the renderer's life:
// changing them (a tint) touches no other renderer. Once they exist the front end draws them
// instead of the shared ones (drawnMaterials()), and later changes to sharedMaterials are not
// seen. A copy of the object (Instantiate) starts again from the shared materials.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
  public:
    std::vector<Material*> sharedMaterials;  // authored as resource paths; a slot may be empty

    // This renderer's own materials, one per shared slot (none where the slot is empty).
    const std::vector<Material*>& materials();
    // The first of them, or none.
    Material* material();
    bool hasInstances() const { return madeInstances_; }
    // What the front end draws: the instances once made, else the shared materials.
    const std::vector<Material*>& drawnMaterials() const {
        return madeInstances_ ? instances_ : sharedMaterials;
    }

  protected:
    Renderer() = default;

  private:
    std::vector<std::unique_ptr<Material>> owned_;
    std::vector<Material*> instances_;
    bool madeInstances_ = false;
};

}  // namespace engine
