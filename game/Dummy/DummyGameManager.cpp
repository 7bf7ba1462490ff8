/*
 * Drives the game states without a real level: Start chooses between the home screen and play, a
 * click on the home screen starts play, and the win and lose actions end it. StartGame shows the
 * placeholder object and both endings hide it.
 */
#include "game/Dummy/DummyGameManager.h"

#include <glm/vec2.hpp>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "game/UI/CurrencyHandler.h"
#include "game/Utils/GameStatesManager.h"
#include "game/Utils/Loader.h"

using com::bramvik::template_::GameStates;
using com::bramvik::template_::GameStatesManager;

namespace com::bramvik::dummy {

void DummyGameManager::Start() {
    if (Loader::isRestart)
        StartGame();  // a restart skips the home screen
    else
        GameStatesManager::ChangeGameState(GameStates::homeScreen);
}

void DummyGameManager::Update() {
    // The state test keeps clicks made during play or after the end from starting the game again.
    if (GameStatesManager::GetCurrentState() == GameStates::homeScreen &&
        engine::Input::GetMouseButtonDown(0))
        StartGame();
}

void DummyGameManager::StartGame() {
    GameStatesManager::ChangeGameState(GameStates::inGame);
    dummyInGame.Require().SetActive(true);
}

void DummyGameManager::OnIncreaseXP(int _xp) {
    // Converted to float before halving, so an odd size keeps its half: a width of 1125 gives
    // 562.5.
    const glm::vec2 middle(static_cast<float>(engine::Screen::width()) / 2,
                           static_cast<float>(engine::Screen::height()) / 2);
    game::CurrencyHandler::ShowXPFly(middle, _xp);
}

void DummyGameManager::OnWin() {
    dummyInGame.Require().SetActive(false);
    GameStatesManager::ChangeGameState(GameStates::gameOver, true);
}

void DummyGameManager::OnLose() {
    dummyInGame.Require().SetActive(false);
    GameStatesManager::ChangeGameState(GameStates::gameOver, false);
}

}  // namespace com::bramvik::dummy
