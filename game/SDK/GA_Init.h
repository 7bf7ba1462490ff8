#pragma once
// Starts the analytics SDK when first enabled. On iPhone the player is first asked for
// permission to track them, and the SDK starts whatever they answer; elsewhere it starts
// at once.
#include "engine/core/Component.h"

namespace com::bramvik::game {

class GA_Init : public engine::Component {
  public:
    void Start() override;
};

}  // namespace com::bramvik::game
