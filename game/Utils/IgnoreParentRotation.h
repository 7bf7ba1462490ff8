#pragma once
// Copies another transform's rotation onto its own every frame of play: world to world,
// or local to local.
#include "engine/core/Component.h"

class IgnoreParentRotation : public engine::Component {
  public:
    engine::Ref<engine::Transform> parent;
    bool local = false;

    void Update() override;
};
