#pragma once
// Switches the screens with the game state and keeps the coins scored in this level.
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace com::bramvik::game {

class UImanager : public engine::Component {
  public:
    int score = 0;
    static inline engine::Static<engine::Ref<UImanager>> instance;

    // With no manager these fail the calling step with an error on the log.
    static void IncreaseScore(int _score);
    static int GetCurrentScore();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace com::bramvik::game
