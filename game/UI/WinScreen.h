#pragma once
// The won level's screen: the coins earned and the level number. It pops in from nothing
// each time it is shown, and its continue button loads the next level.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/UI/WinData.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace com::bramvik::game {

class WinScreen : public engine::Component {
  public:
    static constexpr float popDuration = 0.35f;

    engine::Ref<engine::Text> CoinText;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Text> levelText;

    void ShowScreen(WinData _winData);
    // In a scene opened on its own whose name has "AdLevel" in it, plays that scene again;
    // anywhere else loads the next level through the scene loader.
    void OnContinueButtonClicked();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    engine::Tween pop_;
};

}  // namespace com::bramvik::game
