// The screens follow the game state and show the level's result; the win screen's continue
// loads the next level and the lose screen's restart plays the level again.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/UI/LoseScreen.h"
#include "game/UI/UImanager.h"
#include "game/UI/WinScreen.h"
#include "game/Utils/GameStatesManager.h"
#include "game/Utils/Loader.h"
#include "tests/game/Loading/LoadingTest.h"

using com::bramvik::game::LoseScreen;
using com::bramvik::game::UImanager;
using com::bramvik::game::WinData;
using com::bramvik::game::WinScreen;
using com::bramvik::template_::GameStates;
using com::bramvik::template_::GameStatesManager;
using engine::Preferences;
using Strings = std::vector<std::string>;

namespace {

// Drives the game scene through state changes and button clicks, then reads the result from the
// live scene: which screens are on, what their texts say and which scenes are loaded. The helpers
// look objects up by name on each call, so they keep working after a reload has replaced the
// objects. A test stores the level number first if it needs one, then opens the scene, then ends
// the level through EndLevel. The two last tests boot the whole game instead of opening the scene
// alone, because there a click has to bring in a level scene as well.
class ScreensTest : public loadingtest::LoadingTest {
  protected:
    // The game scene on its own, one frame in (its Start has run).
    static void OpenGameScene() {
        engine::SceneManager::LoadNow("GameScene", engine::LoadSceneMode::Single);
        Step(1);
    }
    // Takes the parents into account: a screen that is on under a parent that is off counts as not
    // shown.
    static bool Shown(std::string_view name) { return Get(name).activeInHierarchy(); }
    // A text under a screen, by the screen's name and the text's.
    static std::string TextOf(std::string_view screen, std::string_view text) {
        // Both names must exist and the child must carry a Text, as each result is dereferenced
        // unchecked.
        return Get(screen).transform().Find(text)->gameObject().GetComponent<engine::Text>()->text;
    }
    static WinScreen& Win() { return *Get("WinScreen").GetComponent<WinScreen>(); }
    static engine::Button& ButtonOf(std::string_view screen, std::string_view button) {
        return *Get(screen).transform().Find(button)->gameObject().GetComponent<engine::Button>();
    }
    // The score is raised before gameOver, so the result screens that open on that change can
    // already read it. The frame at the end lets them settle before a test looks.
    static void EndLevel(bool won, int score) {
        GameStatesManager::ChangeGameState(GameStates::inGame);
        UImanager::IncreaseScore(score);
        GameStatesManager::ChangeGameState(GameStates::gameOver, won);
        Step(1);
    }
};

// The stored level counts from 0 and the label from 1, so a stored 4 reads "LEVEL: 5". An empty
// optional leaves the key unwritten, which must read like a stored 0.
struct HomeLevel {
    const char* name;
    std::optional<int> stored;
    const char* shown;
};

class HomeLevelTest : public ScreensTest, public ::testing::WithParamInterface<HomeLevel> {};

TEST_P(HomeLevelTest, AfterCreationOnlyTheHomeScreenShowsWithTheLevelNumber) {
    // Has to come before the scene opens, since the home screen's label is filled while the scene
    // starts.
    if (GetParam().stored) Preferences::SetInt("CurrentLevel", *GetParam().stored);
    OpenGameScene();
    EXPECT_TRUE(Shown("HomeScreen"));
    EXPECT_FALSE(Shown("InGameScreen"));
    EXPECT_FALSE(Shown("GameOverScreen"));
    // activeSelf reads the object's own switch, so a result screen left on under a parent that is
    // off still fails here. Shown would miss it.
    EXPECT_FALSE(Get("WinScreen").activeSelf());
    EXPECT_FALSE(Get("LoseScreen").activeSelf());
    EXPECT_EQ(TextOf("HomeScreen", "LevelText"), GetParam().shown);
    EXPECT_EQ(UImanager::GetCurrentScore(), 0);
    EXPECT_EQ(Errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, HomeLevelTest,
                         ::testing::Values(HomeLevel{"FreshStore", std::nullopt, "LEVEL: 1"},
                                           HomeLevel{"FifthLevel", 4, "LEVEL: 5"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, PlayHidesTheHomeScreenEvenWhenRaisedTwice) {
    OpenGameScene();
    GameStatesManager::ChangeGameState(GameStates::inGame);
    // The second change goes to the state already held; it must neither bring a screen back nor
    // log an error.
    GameStatesManager::ChangeGameState(GameStates::inGame);
    EXPECT_FALSE(Shown("HomeScreen"));
    EXPECT_TRUE(Shown("InGameScreen"));
    EXPECT_FALSE(Shown("GameOverScreen"));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ScreensTest, AWonLevelShowsItsCoinsAndTheLevelJustPlayed) {
    OpenGameScene();
    EndLevel(true, 12);
    EXPECT_EQ(Preferences::GetInt("CurrentLevel"), 1);  // already advanced
    EXPECT_FALSE(Shown("InGameScreen"));
    EXPECT_TRUE(Shown("GameOverScreen"));
    EXPECT_TRUE(Shown("WinScreen"));
    EXPECT_FALSE(Shown("LoseScreen"));
    EXPECT_FALSE(Shown("HomeScreen"));
    EXPECT_EQ(TextOf("WinScreen", "CoinText"), "<sprite=0> 12");
    // The win has already moved the stored number from 0 to 1, so here the label is the stored
    // number itself, while the home screen would add 1 to it and read "LEVEL: 2".
    EXPECT_EQ(TextOf("WinScreen", "LevelText"), "LEVEL: 1");
    EXPECT_EQ(Errors(), 0u);
}

// A loss leaves the stored number alone, so the lose screen uses the home screen's rule: a stored
// 3 reads "LEVEL: 4".
struct LostLevel {
    const char* name;
    std::optional<int> stored;
    const char* shown;
};

class LostLevelTest : public ScreensTest, public ::testing::WithParamInterface<LostLevel> {};

TEST_P(LostLevelTest, ALostLevelShowsTheScoreAndTheLevelNumberAsTheHomeScreenDid) {
    if (GetParam().stored) Preferences::SetInt("CurrentLevel", *GetParam().stored);
    OpenGameScene();
    // Read before the level ends, so that the text compared is the one the player saw at the
    // start.
    const std::string home = TextOf("HomeScreen", "LevelText");
    EndLevel(false, 5);
    EXPECT_TRUE(Shown("GameOverScreen"));
    EXPECT_TRUE(Shown("LoseScreen"));
    EXPECT_FALSE(Shown("WinScreen"));
    EXPECT_EQ(TextOf("LoseScreen", "ScoreText"), "SCORE: 5");
    EXPECT_EQ(TextOf("LoseScreen", "LevelText"), GetParam().shown);
    EXPECT_EQ(home, GetParam().shown);
    EXPECT_EQ(Errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LostLevelTest,
                         ::testing::Values(LostLevel{"FreshStore", std::nullopt, "LEVEL: 1"},
                                           LostLevel{"FourthLevel", 3, "LEVEL: 4"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, TheWinScreenPopsInFromNothingEveryTimeItShows) {
    OpenGameScene();
    // ShowScreen is called directly here, with no gameOver change to open the parent screen, so
    // the test switches the parent on itself.
    Get("GameOverScreen").SetActive(true);
    // The first showing leaves the scale at 1, so only the second pass proves that ShowScreen sets
    // it back to zero.
    for (int showing = 0; showing < 2; ++showing) {
        Win().ShowScreen(WinData{3});
        EXPECT_EQ(Win().transform().localScale(), glm::vec3(0)) << showing;
        Step(1);
        // The scale grows evenly with time: one frame of 1/60 s over a duration of 0.35 s gives
        // about 0.048, and 20 frames give about 0.95, still below full size.
        EXPECT_NEAR(Win().transform().localScale().x, (1.0f / 60) / WinScreen::popDuration, 1e-4);
        Step(19);
        EXPECT_LT(Win().transform().localScale().x, 1.0f);
        Step(1);  // 21 frames: 0.35 s
        EXPECT_EQ(Win().transform().localScale(), glm::vec3(1));
        Get("WinScreen").SetActive(false);
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ScreensTest, ScreensWithoutTheirReferencesFailTheirStepWithAnError) {
    UImanager& screens = Create("Screens").AddComponent<UImanager>();
    // No frame has been stepped yet: adding the component runs its Awake at once, and the error
    // comes from there.
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(engine::Log::CapturedContains("MissingReference in UImanager.Awake"));
    // The steps before the failing one took effect.
    EXPECT_EQ(UImanager::instance.get().get(), &screens);
    EXPECT_EQ(GameStatesManager::onInGame.count(), 1u);
    EXPECT_EQ(GameStatesManager::onGameOver.count(), 1u);
    // Even after an Awake that stopped halfway, destruction has to undo the steps that did run:
    // the subscription and the static instance.
    engine::Component::DestroyImmediate(screens);
    EXPECT_EQ(GameStatesManager::onInGame.count(), 0u);
    EXPECT_EQ(UImanager::instance.get().get(), nullptr);
}

TEST_F(ScreensTest, ContinueInAnAdLevelPlaysThatSceneAgainWithoutTheLoader) {
    engine::SceneManager::LoadNow("AdLevel_Bonus", engine::LoadSceneMode::Single);
    Step(1);
    // The reference turns false once its object is destroyed. Together with the new WinScreen
    // found below, that shows the scene was really loaded again, though its name is the same.
    const engine::Ref<WinScreen> before(&Win());
    Click(ButtonOf("WinScreen", "Continue"));
    EXPECT_FALSE(before);
    EXPECT_NE(Find("WinScreen"), nullptr);
    EXPECT_EQ(LoadedScenes(), (Strings{"AdLevel_Bonus"}));
    EXPECT_EQ(ActiveScene(), "AdLevel_Bonus");
    EXPECT_TRUE(LinesStartingWith("CAA: ").empty());
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ScreensTest, ContinueAfterAWinLoadsTheNextLevel) {
    BootAndSettle();
    EndLevel(true, 7);
    // Kept to prove that the old game scene is gone after the reload, since a scene of the same
    // name takes its place.
    const engine::Ref<UImanager> played = UImanager::instance.get();
    Click(ButtonOf("WinScreen", "Continue"));
    Step(6);
    EXPECT_FALSE(played);
    // The win moved the stored number from 0 to 1, and the level scenes count from 1, so the next
    // one is Level_2.
    EXPECT_EQ(LoadedScenes(), (Strings{"GameScene", "Level_2"}));
    EXPECT_EQ(ActiveScene(), "GameScene");
    EXPECT_FALSE(Loader::IsRestarted());
    EXPECT_EQ(LinesStartingWith("CAA: "), (Strings{"CAA: 0"}));
    // A new game scene: nothing scored yet, the home screen with the next level's number.
    EXPECT_EQ(UImanager::GetCurrentScore(), 0);
    EXPECT_TRUE(Shown("HomeScreen"));
    EXPECT_EQ(TextOf("HomeScreen", "LevelText"), "LEVEL: 2");
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ScreensTest, RestartAfterALossPlaysTheSameLevelAgain) {
    // A stored 1 stands for the second level, so a restart must come back to Level_2 and not fall
    // back to the first.
    Preferences::SetInt("CurrentLevel", 1);
    BootAndSettle();
    EndLevel(false, 2);
    const engine::Ref<UImanager> played = UImanager::instance.get();
    Click(ButtonOf("LoseScreen", "Restart"));
    Step(6);
    EXPECT_FALSE(played);
    EXPECT_EQ(LoadedScenes(), (Strings{"GameScene", "Level_2"}));
    // This flag tells the two ways back apart: set after a restart, clear after continue. The
    // stored number stays at 1 on this path.
    EXPECT_TRUE(Loader::IsRestarted());
    EXPECT_EQ(Preferences::GetInt("CurrentLevel"), 1);
    EXPECT_EQ(TextOf("HomeScreen", "LevelText"), "LEVEL: 2");
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
