#include "engine/render/BlobShadow.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// 0 on the floor, 1 at the fade height and above.
float Rise(const BlobShadow& shadow) {
    if (shadow.fadeHeight <= 0) return 0;
    const float above = shadow.transform().position().y - shadow.floorHeight;
    return std::clamp(above / shadow.fadeHeight, 0.0f, 1.0f);
}

}  // namespace

float BlobShadow::Strength() const {
    return opacity * (1.0f - Rise(*this));
}

float BlobShadow::Radius() const {
    return radius * (1.0f - 0.3f * Rise(*this));
}

}  // namespace engine
