/*
 * Reacts to two state events: onInGame swaps the home screen for the in-game one, and onGameOver
 * swaps that for the game-over screen and hands the score to the win or the lose screen. The score
 * belongs to the current instance, which the static functions reach through a pointer set in
 * Awake, so Awake must have run before they are called.
 */
#include "game/UI/UImanager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/GameLogic/LevelWinHandler.h"
#include "game/UI/LoseScreen.h"
#include "game/UI/WinScreen.h"
#include "game/Utils/GameConst.h"
#include "game/Utils/GameStatesManager.h"

using com::bramvik::template_::GameStatesManager;

namespace com::bramvik::game {

void UImanager::IncreaseScore(int _score) {
    // Saturating: a score at the top of the range stays there.
    int& score = instance.get()->score;
    // The sum is made in long long because int overflow is undefined: INT_MAX plus 5 is clamped
    // back to INT_MAX.
    score = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(score) + _score, INT_MIN, INT_MAX));
}

int UImanager::GetCurrentScore() {
    return instance.get()->score;
}

void UImanager::Awake() {
    instance = this;
    GameStatesManager::onInGame.Subscribe(*this, &UImanager::OnInGame);
    GameStatesManager::onGameOver.Subscribe(*this, &UImanager::OnGameOver);
    inGameScreen->SetActive(false);
    gameOverScreen->SetActive(false);
}

void UImanager::Start() {
    levelText_HomeSCreen->SetText(GameConst::LEVEL_PREFIX +
                                  std::to_string(LevelWinHandler::currentLevelText.get()));
}

void UImanager::OnDestroy() {
    instance = nullptr;
    // The events are static and can outlive this manager, so both subscriptions made in Awake are
    // taken back.
    GameStatesManager::onInGame.Unsubscribe(*this, &UImanager::OnInGame);
    GameStatesManager::onGameOver.Unsubscribe(*this, &UImanager::OnGameOver);
}

void UImanager::OnInGame() {
    homeScreen->SetActive(false);
    inGameScreen->SetActive(true);
}

void UImanager::OnGameOver(bool _iswin) {
    inGameScreen->SetActive(false);
    gameOverScreen->SetActive(true);
    if (_iswin)
        winScreen->ShowScreen(WinData{score});
    else
        loseScreen->ShowScreen(LoseData{score});
}

}  // namespace com::bramvik::game
