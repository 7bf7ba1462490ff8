#include "game/UI/UImanager.h"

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
    instance.get()->score += _score;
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
