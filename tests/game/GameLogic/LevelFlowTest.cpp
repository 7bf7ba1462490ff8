// The level's flow: level data picks, the stored level, the win handler's slider and
// win, and the level starter's begin and end.
#include <gtest/gtest.h>

#include <climits>

#include <set>

#include "engine/prefs/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameLogic/GameVariables.h"
#include "game/GameLogic/LevelStarter.h"
#include "game/GameLogic/LevelWinHandler.h"
#include "game/GameLogic/UIFXCaller.h"
#include "game/RegisterGame.h"
#include "game/Utils/EventHookInvoker.h"
#include "game/Utils/GameStatesManager.h"
#include "game/Utils/InputManager.h"
#include "game/Utils/LevelManager.h"
#include "tests/testkit/SceneTest.h"

using com::bramvik::template_::GameStates;
using com::bramvik::template_::GameStatesManager;
using com::bramvik::template_::LevelData;
using com::bramvik::template_::LevelDataObj;
using com::bramvik::template_::LevelManager;
using com::bramvik::template_::LevelSystem;
using Strings = std::vector<std::string>;

namespace {

class LevelFlowTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        // Default() hands out one shared object, so this switch also holds for the components
        // created afterwards. The shipped asset has it on.
        GameVariables::Default()->fromLoader = false;
        Create("States").AddComponent<GameStatesManager>();
    }
    // Builds the handler with its label, slider and fill, and a starter. The two point at each
    // other, since the starter turns on the handler's watching and tests reach the starter through
    // the handler.
    LevelWinHandler& MakeHandler() {
        auto& handler = Create("WinHandler").AddComponent<LevelWinHandler>();
        handler.statusField = &Create("Label").AddComponent<engine::Text>();
        handler.slider = &Create("Slider").AddComponent<engine::Slider>();
        handler.sliderFillColor = &Create("Fill").AddComponent<engine::Image>();
        auto& starter = Create("Starter").AddComponent<LevelStarter>();
        starter.winHandler = &handler;
        handler.levelStarter = &starter;
        auto& effects = Create("Effects").AddComponent<EventHookInvoker>();
        effects.Events.push_back({"ConfettiShower", engine::Hook()});
        effects.Events.back().UEvent->AddListener([this] { confetti++; });
        Create("Caller").AddComponent<UIFXCaller>().fxCaller = &effects;
        return handler;
    }
    int confetti = 0;
};

TEST_F(LevelFlowTest, TheLevelDataPickFollowsTheSelectionMode) {
    LevelDataObj table;
    // Each number is the last level its record covers: level 4 still gives "a", level 5 gives "b"
    // and level 10 gives "c".
    table.allLevels = {{4, "a"}, {9, "b"}, {19, "c"}};
    struct Case {
        LevelSystem system;
        int level;
        std::string expected;  // "any": one of the three
    };
    // Past 19 the table has run out. Level 25 then repeats "c" in the one mode, while level 30 may
    // give any record in the other. A negative level falls to the first record.
    const Case cases[] = {
        {LevelSystem::Sequence_RepeatHighest, 0, "a"},
        {LevelSystem::Sequence_RepeatHighest, 4, "a"},
        {LevelSystem::Sequence_RepeatHighest, 5, "b"},
        {LevelSystem::Sequence_RepeatHighest, 19, "c"},
        {LevelSystem::Sequence_RepeatHighest, 25, "c"},
        {LevelSystem::Sequence_RandomHighest, 10, "c"},
        {LevelSystem::Sequence_RandomHighest, 30, "any"},
        {LevelSystem::CompleteRandom, 0, "any"},
        {LevelSystem::Sequence_RepeatHighest, -3, "a"},
    };
    for (const Case& c : cases) {
        // The level is stored before the manager exists, so it is in place whenever the manager
        // reads it to pick its data.
        engine::Preferences::SetInt("CurrentLevel", c.level);
        auto& manager = Create("Manager").AddComponent<LevelManager>();
        manager.levelSystem = c.system;
        manager.levelDataObj = &table;
        Step(1);
        if (c.expected == "any")
            EXPECT_TRUE(manager.levelData.DummyData == "a" || manager.levelData.DummyData == "b" ||
                        manager.levelData.DummyData == "c");
        else
            EXPECT_EQ(manager.levelData.DummyData, c.expected) << c.level;
        // Removed at once, so the next case does not run beside a manager left from this one.
        engine::World::Get().DestroyImmediate(manager.gameObject());
    }
    // Complete randomness ignores the levels: over many picks every record comes up.
    std::set<std::string> seen;
    // With even odds, the chance that 40 picks miss one of the three records is about 3 ×
    // (2/3)^40, under one in a million, so this should not fail by bad luck.
    for (int i = 0; i < 40; ++i) {
        engine::Preferences::SetInt("CurrentLevel", 0);
        auto& manager = Create("Manager").AddComponent<LevelManager>();
        manager.levelSystem = LevelSystem::CompleteRandom;
        manager.levelDataObj = &table;
        Step(1);
        seen.insert(manager.levelData.DummyData);
        engine::World::Get().DestroyImmediate(manager.gameObject());
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(LevelFlowTest, AWonLevelAdvancesTheStoredLevelAndALostOneDoesNot) {
    LevelDataObj table;
    table.allLevels = {{100, "x"}};
    auto& manager = Create("Manager").AddComponent<LevelManager>();
    manager.levelDataObj = &table;
    EXPECT_EQ(LevelManager::GetCurrentLevel(), 0);
    // The second argument tells whether the level was won. No step runs before the checks, so the
    // stored level must change within the call itself.
    GameStatesManager::ChangeGameState(GameStates::gameOver, false);
    EXPECT_EQ(LevelManager::GetCurrentLevel(), 0);
    GameStatesManager::ChangeGameState(GameStates::gameOver, true);
    EXPECT_EQ(LevelManager::GetCurrentLevel(), 1);
    EXPECT_TRUE(engine::Log::CapturedContains("Will Increase level: 0", engine::LogLevel::Info));
    EXPECT_TRUE(engine::Log::CapturedContains("After Increase level: 1", engine::LogLevel::Info));
    engine::Preferences::SetInt("CurrentLevel", -4);  // a damaged value reads as the first level
    EXPECT_EQ(LevelManager::GetCurrentLevel(), 0);
    // The last index there is stays the last one rather than wrapping round to a negative.
    engine::Preferences::SetInt("CurrentLevel", INT_MAX);
    GameStatesManager::ChangeGameState(GameStates::gameOver, true);
    EXPECT_EQ(LevelManager::GetCurrentLevel(), INT_MAX);
}

TEST_F(LevelFlowTest, TheSliderLabelAndColourFollowTheShareOfHappyCharacters) {
    LevelWinHandler& handler = MakeHandler();
    Step(1);
    const GameVariables& settings = *GameVariables::Default();
    struct Case {
        int satisfied, total;
        const char* label;
    };
    // Exactly half is still "Low", as 1/2, 2/4 and 3/6 show. 2/3 and 4/5 are "Med", and "High"
    // needs every character: 3/4 does not reach it.
    const Case cases[] = {{0, 1, "Low"}, {1, 1, "High"}, {1, 2, "Low"},  {2, 2, "High"},
                          {1, 3, "Low"}, {2, 3, "Med"},  {3, 3, "High"}, {2, 4, "Low"},
                          {3, 4, "Med"}, {2, 5, "Low"},  {4, 5, "Med"},  {3, 6, "Low"},
                          {4, 6, "Med"}, {6, 6, "High"}};
    for (const Case& c : cases) {
        handler.SetText(c.satisfied, c.total);
        // Read straight after SetText with no step between, so the label, the colour and the
        // maximum change at once. Only the slider's value takes time.
        EXPECT_EQ(handler.statusField->text, c.label) << c.satisfied << "/" << c.total;
        const glm::vec4 expected = std::string(c.label) == "Low"   ? settings.lowProductivityColor
                                   : std::string(c.label) == "Med" ? settings.medProductivityColor
                                                                   : settings.highProductivityColor;
        EXPECT_EQ(handler.sliderFillColor->color, expected);
        EXPECT_FLOAT_EQ(handler.slider->maxValue, static_cast<float>(c.total));
    }
    // The slider glides to the count over the tween's duration.
    handler.SetText(0, 3);
    // 30 steps are half a second, longer than the 0.35 s tween, so the slider rests at 0 before
    // the next glide starts. One step into that glide the value must lie strictly between 0 and 2.
    Step(30);
    handler.SetText(2, 3);
    Step(1);
    EXPECT_GT(handler.slider->value(), 0);
    EXPECT_LT(handler.slider->value(), 2);
    Step(30);
    EXPECT_FLOAT_EQ(handler.slider->value(), 2);
}

TEST_F(LevelFlowTest, BeginLevelOpensPlayAndEndLevelReportsTheWinLater) {
    LevelWinHandler& handler = MakeHandler();
    LevelStarter& starter = *handler.levelStarter;
    EXPECT_FALSE(starter.began());
    starter.BeginLevel();
    EXPECT_EQ(GameStatesManager::GetCurrentState(), GameStates::inGame);
    EXPECT_TRUE(InputManager::active());
    EXPECT_TRUE(starter.began());
    EXPECT_TRUE(handler.shouldWatch);

    // The argument is the delay in seconds before the win is reported. Input closes immediately,
    // so the player cannot move anything while waiting.
    starter.EndLevel(1);
    EXPECT_TRUE(starter.ended());
    EXPECT_FALSE(InputManager::active());
    Step(30);
    EXPECT_EQ(GameStatesManager::GetCurrentState(), GameStates::inGame);  // half a second in
    // 30 and 31 steps make 61, just past the full second at 60 steps a second.
    Step(31);
    EXPECT_EQ(GameStatesManager::GetCurrentState(), GameStates::gameOver);
}

TEST_F(LevelFlowTest, WithoutAWinHandlerBeginLevelChangesStateAndGateButStaysUnbegun) {
    auto& starter = Create("Starter").AddComponent<LevelStarter>();
    engine::Hook begin;
    // The method is called by its name through the hook, with no arguments, and not directly as in
    // the test before.
    begin.listeners.push_back({&starter, "BeginLevel", {}});
    begin.Invoke();
    EXPECT_EQ(GameStatesManager::GetCurrentState(), GameStates::inGame);
    EXPECT_TRUE(InputManager::active());
    EXPECT_FALSE(starter.began());
    // The missing handler costs exactly one logged error, and the state and the input gate have
    // changed nonetheless.
    EXPECT_EQ(Errors(), 1u);
}

TEST_F(LevelFlowTest, WithNoCharactersTheSearchRepeatsAndNothingIsWon) {
    LevelWinHandler& handler = MakeHandler();
    Step(1);
    // Set by hand, because BeginLevel is not called here and would otherwise be what turns the
    // watching on.
    handler.shouldWatch = true;
    handler.shouldUpdate = true;
    Step(1);  // no characters: the search repeats, nothing is won
    EXPECT_FALSE(handler.won());
    // The flag stays up so that the handler searches again on a later step. None satisfied out of
    // none must not pass for a win.
    EXPECT_TRUE(handler.shouldUpdate);
}

}  // namespace
