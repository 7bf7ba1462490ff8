#pragma once
// Reports the player's progression to the analytics SDK: a Start event when a level is
// started, and a Complete or Fail event when it ends, each named "Level_" and the stored
// level index, with the level's score. It lives with its scene: a reloaded scene's new
// reporter replaces the old one's subscriptions, so every state change is reported once.
#include "engine/core/Component.h"

namespace com::bramvik::game {

class GA_CustomEvent : public engine::Component {
  public:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnInGame();
    void OnGameOver(bool _iswin);
};

}  // namespace com::bramvik::game
