/*
 * Checks that GameStatesManager stores the state it is given and raises the matching static event,
 * and what happens when no manager exists. StateListener writes down each event it hears, while
 * StateChanger calls the manager from inside a frame to show how a failure there is handled. State
 * changes go through static calls that need a current manager, but the events themselves do not
 * depend on one, so listeners can subscribe before a manager is created and keep hearing after it
 * is destroyed.
 */
#include "game/Utils/GameStatesManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/testkit/SceneTest.h"

using com::bramvik::template_::GameStates;
using com::bramvik::template_::GameStatesManager;

namespace {

// Records every state event it hears, and what the manager reports while it runs.
class StateListener : public engine::Component {
  public:
    std::vector<std::string> heard;
    // Each Subscribe here has its Unsubscribe in OnDestroy. The events are static and outlast this
    // component, so the pairs must be kept in step.
    void Awake() override {
        GameStatesManager::onHomeScreen.Subscribe(*this, &StateListener::OnHome);
        GameStatesManager::onInGame.Subscribe(*this, &StateListener::OnInGame);
        GameStatesManager::onGameOver.Subscribe(*this, &StateListener::OnGameOver);
    }
    void OnDestroy() override {
        GameStatesManager::onHomeScreen.Unsubscribe(*this, &StateListener::OnHome);
        GameStatesManager::onInGame.Unsubscribe(*this, &StateListener::OnInGame);
        GameStatesManager::onGameOver.Unsubscribe(*this, &StateListener::OnGameOver);
    }
    void OnHome() { heard.push_back("home"); }
    void OnInGame() { heard.push_back("inGame"); }
    // The state is read while the event is running. If the manager raised the event before storing
    // the new state, the word would carry "(stale state)" and the comparison in the test would
    // fail.
    void OnGameOver(bool won) {
        const bool sawGameOver = GameStatesManager::GetCurrentState() == GameStates::gameOver;
        heard.push_back(std::string(won ? "won" : "lost") + (sawGameOver ? "" : "(stale state)"));
    }
};

// Changes the state from its Update, as game code does.
class StateChanger : public engine::Component {
  public:
    void Update() override {
        GameStatesManager::ChangeGameState(GameStates::inGame);
        // Reached only if the call above returns; an exception leaves the flag false.
        reachedEnd = true;
    }
    bool reachedEnd = false;
};

class GameStatesManagerTest : public testkit::SceneTest {};

TEST_F(GameStatesManagerTest, StoresTheStateAndRaisesItsEventEveryTime) {
    auto& manager = Create("Manager").AddComponent<GameStatesManager>();
    auto& listener = Create("Listener").AddComponent<StateListener>();
    EXPECT_EQ(GameStatesManager::GetCurrentState(), GameStates::loading);

    // Six changes give five words: loading raises none of the three events, while the repeated
    // inGame is raised again although the state is unchanged. Leaving out the second argument of
    // gameOver means lost.
    GameStatesManager::ChangeGameState(GameStates::homeScreen);
    GameStatesManager::ChangeGameState(GameStates::inGame);
    GameStatesManager::ChangeGameState(GameStates::inGame);
    GameStatesManager::ChangeGameState(GameStates::loading);
    EXPECT_EQ(manager.currentState, GameStates::loading);
    GameStatesManager::ChangeGameState(GameStates::gameOver);
    GameStatesManager::ChangeGameState(GameStates::gameOver, true);

    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"home", "inGame", "inGame", "lost", "won"}));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(GameStatesManagerTest, DoubleSubscriptionCallsTwiceUntilOneIsRemoved) {
    Create("Manager").AddComponent<GameStatesManager>();
    auto& listener = Create("Listener").AddComponent<StateListener>();
    // Awake has already subscribed this same method, so the listener is now in the list twice.
    GameStatesManager::onInGame.Subscribe(listener, &StateListener::OnInGame);

    GameStatesManager::ChangeGameState(GameStates::inGame);
    EXPECT_EQ(listener.heard.size(), 2u);
    // Removes one of the two subscriptions. The first change added 2 words and the next adds 1,
    // which gives 3.
    GameStatesManager::onInGame.Unsubscribe(listener, &StateListener::OnInGame);
    GameStatesManager::ChangeGameState(GameStates::inGame);
    EXPECT_EQ(listener.heard.size(), 3u);
}

TEST_F(GameStatesManagerTest, WithoutAManagerTheCallingStepFailsAndNothingIsRaised) {
    auto& listener = Create("Listener").AddComponent<StateListener>();
    auto& changer = Create("Changer").AddComponent<StateChanger>();
    // The frame catches the exception from Update and logs it as one error naming the component,
    // the method and the object.
    Step();
    EXPECT_FALSE(changer.reachedEnd);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(engine::Log::CapturedContains("StateChanger.Update on 'Changer'"));
    // Called directly, with no frame around it to catch it, the same failure reaches the caller as
    // an exception.
    EXPECT_THROW(GameStatesManager::GetCurrentState(), engine::MissingReference);
}

TEST_F(GameStatesManagerTest, ListenersOutliveTheManagerAndTheLastCreatedManagerWins) {
    auto& listener = Create("Listener").AddComponent<StateListener>();
    auto& first = Create("First");
    first.AddComponent<GameStatesManager>();
    auto& second = Create("Second").AddComponent<GameStatesManager>();
    GameStatesManager::ChangeGameState(GameStates::homeScreen);
    EXPECT_EQ(second.currentState, GameStates::homeScreen);

    // Destroying any manager clears the instance, even one that is not current.
    engine::World::Get().DestroyImmediate(first);
    EXPECT_THROW(GameStatesManager::ChangeGameState(GameStates::inGame), engine::MissingReference);

    // A new manager becomes the instance again. The listener subscribed once, before any manager
    // existed, and still hears it; the failed change above added no word.
    Create("Third").AddComponent<GameStatesManager>();
    GameStatesManager::ChangeGameState(GameStates::inGame);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"home", "inGame"}));
}

}  // namespace
