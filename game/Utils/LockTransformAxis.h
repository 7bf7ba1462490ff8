#pragma once
// Pins chosen parts of its own transform: coordinates of the world position to 0, raw
// components of the world rotation (as a quaternion) to 0, factors of the local scale
// to 1. Acts on every editor update, and every frame of play when WorkInPlayMode is set.
#include "engine/core/Component.h"

class LockTransformAxis : public engine::Component {
  public:
    bool PositionX = false;
    bool PositionY = false;
    bool PositionZ = false;
    bool RotationX = false;
    bool RotationY = false;
    bool RotationZ = false;
    bool RotationW = false;
    bool ScaleX = false;
    bool ScaleY = false;
    bool ScaleZ = false;
    bool WorkInPlayMode = false;

    void Update() override;
    void EditorUpdate() override { Lock(); }

  private:
    void Lock();
};
