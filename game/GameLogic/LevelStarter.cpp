/*
 * Moves the game between play and game over and switches input along with it. The final state
 * change runs in a coroutine, so EndLevel returns before it happens.
 */
#include "game/GameLogic/LevelStarter.h"

#include "game/GameLogic/LevelWinHandler.h"
#include "game/Utils/GameStatesManager.h"
#include "game/Utils/InputManager.h"

using com::bramvik::template_::GameStates;
using com::bramvik::template_::GameStatesManager;

void LevelStarter::BeginLevel() {
    GameStatesManager::ChangeGameState(GameStates::inGame);
    InputManager::SetActive(true);
    LevelWinHandler& handler = winHandler.Require();  // checked before began is stored
    began_ = true;
    handler.shouldWatch = true;
}

void LevelStarter::EndLevel(float delay) {
    ended_ = true;
    // Input closes here and not in WaitEnd, so it is already off during the delay.
    InputManager::SetActive(false);
    StartCoroutine(WaitEnd(delay));
}

engine::Routine LevelStarter::WaitEnd(float t) {
    co_await engine::WaitForSeconds(t);
    GameStatesManager::ChangeGameState(GameStates::gameOver, true);
}
