#include "engine/render/Renderer.h"

namespace engine {

const std::vector<Material*>& Renderer::materials() {
    if (!madeInstances_) {
        madeInstances_ = true;
        for (const Material* shared : sharedMaterials) {
            if (!shared) {
                instances_.push_back(nullptr);
                continue;
            }
            // A copy keeps the asset's resource path, so that it is saved as the asset it
            // came from.
            instances_.push_back(owned_.emplace_back(std::make_unique<Material>(*shared)).get());
        }
    }
    return instances_;
}

Material* Renderer::material() {
    const std::vector<Material*>& own = materials();
    return own.empty() ? nullptr : own.front();
}

}  // namespace engine
