#include "engine/render/MeshBatch.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace engine {

namespace {

glm::mat4 LocalMatrix(const Transform& transform) {
    return glm::translate(glm::mat4(1.0f), transform.localPosition()) *
           glm::mat4_cast(transform.localRotation()) *
           glm::scale(glm::mat4(1.0f), transform.localScale());
}

// Shrunk to nothing (a clip hides a face part so): nothing to draw.
bool Vanished(const glm::mat4& pose) {
    return std::abs(glm::determinant(glm::mat3(pose))) < 1e-12f;
}

}  // namespace

void MeshBatch::Refresh() {
    scratch_.clear();
    // The batch's own object is the origin of the poses; its children are posed by the
    // local matrices down the tree, so that its own movement never counts as a change.
    Gather(transform(), glm::mat4(1.0f), scratch_);
    if (scratch_ != parts_ || version_ == 0 || footShade != footShadeSeen_ ||
        footHeight != footHeightSeen_) {
        parts_.swap(scratch_);
        footShadeSeen_ = footShade;
        footHeightSeen_ = footHeight;
        version_ = ++versions_;
    }
}

void MeshBatch::Gather(const Transform& at, const glm::mat4& pose, std::vector<Part>& into) const {
    const SceneObject& object = at.gameObject();
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
        const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
        if (!renderer || !renderer->enabled() || Vanished(pose)) continue;
        Part part;
        part.mesh = renderer->mesh;
        part.model = renderer->model;
        part.pose = pose;
        for (const Material* material : renderer->drawnMaterials())
            if (material) {
                part.hasMaterial = true;
                part.color = material->color;
                part.transparent = material->transparent;
                break;
            }
        into.push_back(part);
    }
    for (const Transform* child : at.children()) {
        // A batch further down draws its own part of the tree.
        const MeshBatch* below = child->gameObject().GetComponent<MeshBatch>();
        if (below && below->enabled()) continue;
        Gather(*child, pose * LocalMatrix(*child), into);
    }
}

const MeshBatch* MeshBatch::Of(const Renderer& renderer) {
    for (const Transform* at = &renderer.transform(); at; at = at->parent()) {
        const MeshBatch* batch = at->gameObject().GetComponent<MeshBatch>();
        if (batch && batch->enabled()) return batch;
    }
    return nullptr;
}

}  // namespace engine
