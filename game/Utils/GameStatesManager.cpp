/*
 * Keeps the current state in the manager held by instance and turns a change into a static event,
 * so listeners need no reference to the manager. A manager's Awake has to run before the static
 * calls are used.
 */
#include "game/Utils/GameStatesManager.h"

namespace com::bramvik::template_ {

const char* GameStateName(GameStates state) {
    switch (state) {
        case GameStates::loading:
            return "loading";
        case GameStates::homeScreen:
            return "homeScreen";
        case GameStates::inGame:
            return "inGame";
        case GameStates::gameOver:
            return "gameOver";
    }
    return "unknown";
}

GameStates GameStatesManager::GetCurrentState() {
    return instance.get()->currentState;
}

void GameStatesManager::ChangeGameState(GameStates _gameStates) {
    // A change without a result counts as not won: gameOver set this way raises onGameOver with
    // false, and LevelManager then leaves the level index alone.
    ChangeGameState(_gameStates, false);
}

void GameStatesManager::ChangeGameState(GameStates _gameStates, bool _result) {
    // Stored first: a listener that reads the state sees the new one. Setting the state
    // it already has raises the event again.
    instance.get()->currentState = _gameStates;
    switch (_gameStates) {
        case GameStates::gameOver:
            onGameOver.Invoke(_result);
            break;
        case GameStates::inGame:
            onInGame.Invoke();
            break;
        case GameStates::homeScreen:
            onHomeScreen.Invoke();
            break;
        // This state has no event; only the stored value changes.
        case GameStates::loading:
            break;
    }
}

void GameStatesManager::Awake() {
    instance = this;
}

void GameStatesManager::OnDestroy() {
    instance = nullptr;
}

}  // namespace com::bramvik::template_
