/*
 * Fills the score and level labels when shown, and ties the restart button to the scene loader in
 * code from Awake until OnDestroy.
 */
#include "game/UI/LoseScreen.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Utils/GameConst.h"
#include "game/Utils/LevelManager.h"
#include "game/Utils/Loader.h"

namespace com::bramvik::game {

void LoseScreen::Awake() {
    restartButton->onClick.AddListener([this] { OnRestartButtonClicked(); }, this);
}

void LoseScreen::OnDestroy() {
    // The button may already be destroyed when the scene is torn down, so the reference is checked
    // first.
    if (restartButton) restartButton->onClick.RemoveAllListeners();
}

void LoseScreen::ShowScreen(LoseData _loseData) {
    gameObject().SetActive(true);
    ScoreText->SetText(GameConst::SCORE_PREFIX + std::to_string(_loseData.Score));
    // The level number as the home and win screens count it, from 1.
    const int level = com::bramvik::template_::LevelManager::GetCurrentLevel() + 1;
    // A current level of 4 is shown as 5.
    levelText->SetText(GameConst::LEVEL_PREFIX + std::to_string(level));
}

void LoseScreen::OnRestartButtonClicked() {
    Loader::RestartGame();
}

}  // namespace com::bramvik::game
