#pragma once
// The lost level's screen: the score and the level number; its restart button plays the
// level again.
#include "engine/core/Component.h"
#include "game/UI/LoseData.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace com::bramvik::game {

class LoseScreen : public engine::Component {
  public:
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::Button> restartButton;
    engine::Ref<engine::Text> levelText;

    void ShowScreen(LoseData _loseData);
    void OnRestartButtonClicked();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace com::bramvik::game
