#pragma once
// Keeps its object on another transform's position (not necessarily its parent's), or on
// that transform's last child plus an offset in world axes. Only the position changes.
// Acts on every editor update, and every frame of play when workInPlayMode is set.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class SceneObjectAttacher : public engine::Component {
  public:
    engine::Ref<engine::Transform> parent;
    bool useParentLastChild = false;
    glm::vec3 offset{0.0f};  // only with useParentLastChild
    bool workInPlayMode = false;

    void Update() override;
    void EditorUpdate() override { Attach(); }

  private:
    void Attach();
};
