#pragma once
// The one game-wide state of the game flow, and the static events raised when it changes.
// The manager enforces no transition rules: whoever calls ChangeGameState decides.
#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "engine/events/StaticEvent.h"

namespace com::bramvik::template_ {

enum class GameStates { loading = 0, homeScreen = 1, inGame = 2, gameOver = 3 };

const char* GameStateName(GameStates state);

class GameStatesManager : public engine::Component {
  public:
    // Listener signatures: no arguments, and one boolean (true when the level was won).
    using OnGameStateChanged = engine::StaticEvent<>;
    using OnGameStateChanged_WithResult = engine::StaticEvent<bool>;

    GameStates currentState = GameStates::loading;

    // The manager the static operations act on: the last one created, none once any is
    // destroyed. The events belong to no manager and outlive every scene.
    static inline engine::Static<engine::Ref<GameStatesManager>> instance;
    static inline OnGameStateChanged onHomeScreen{"onHomeScreen"};
    static inline OnGameStateChanged onInGame{"onInGame"};
    static inline OnGameStateChanged_WithResult onGameOver{"onGameOver"};

    // With no manager these throw MissingReference: the calling step fails with an error
    // on the log, nothing is stored and no event is raised.
    static GameStates GetCurrentState();
    static void ChangeGameState(GameStates _gameStates);
    static void ChangeGameState(GameStates _gameStates, bool _result);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace com::bramvik::template_
