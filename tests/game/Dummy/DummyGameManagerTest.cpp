// The placeholder game booted from its own launch scene, "DummyBoot", and played through
// taps as a designer plays it: the home screen, play on a tap, the win and lose cards with
// level progression and analytics, the loader's continue (back to the home screen) and
// restart (straight into play), and the XP award from the middle of the screen. Runs use a
// temporary store, since a win advances the stored level.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/data/Resources.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/AnalyticsService.h"
#include "engine/ui/Button.h"
#include "game/Utils/GameConst.h"
#include "game/Utils/GameStatesManager.h"
#include "game/Utils/Loader.h"
#include "tests/game/Loading/LoadingTest.h"

using com::bramvik::template_::GameStates;
using com::bramvik::template_::GameStatesManager;
using engine::AnalyticsService;
using Status = AnalyticsService::ProgressionStatus;
using Strings = std::vector<std::string>;

namespace {

// Keeps every progression event it is sent, as "Start Level_0".
class RecordingAnalytics : public AnalyticsService {
  public:
    void Initialize() override {}
    void RequestTrackingAuthorization(TrackingListener) override {}
    void NewProgressionEvent(Status status, const std::string& progression, int) override {
        events.push_back(std::string(StatusName(status)) + " " + progression);
    }
    Strings events;
};

class DummyGameManagerTest : public loadingtest::LoadingTest {
  protected:
    void SetUp() override {
        LoadingTest::SetUp();
        engine::Resources::SetAssetsRoot(MOODGRID_ASSETS_DIR);
        engine::Preferences::OpenTemporary();
        AnalyticsService::Use(&analytics);
    }
    void TearDown() override {
        AnalyticsService::Use(nullptr);
        LoadingTest::TearDown();
    }
    static void BootDummy() {
        engine::SceneManager::LoadNow("DummyBoot", engine::LoadSceneMode::Single);
        Step(kBootFrames);
    }
    static void Press(const std::string& button) {
        Click(*Get(button).GetComponent<engine::Button>());
        Step();
    }
    // After a continue or a restart: the cover's fade is over.
    static void Reloaded() { Step(40); }
    static GameStates State() { return GameStatesManager::GetCurrentState(); }
    static bool Shows(const std::string& name) { return Get(name).activeInHierarchy(); }
    static int StoredLevel() {
        return engine::Preferences::GetInt(GameConst::PREFS_CURRENT_LEVEL, 0);
    }

    RecordingAnalytics analytics;
};

TEST_F(DummyGameManagerTest, TheLaunchSceneLoadsThePlaceholderGameOnItsHomeScreenAndATapPlays) {
    BootDummy();
    EXPECT_EQ(LoadedScenes(), Strings{"Dummy"});
    EXPECT_EQ(ActiveScene(), "Dummy");
    EXPECT_EQ(State(), GameStates::homeScreen);
    EXPECT_TRUE(Shows("HomeScreen"));
    EXPECT_FALSE(Shows("Placeholder"));

    Tap({540, 700});
    Step();
    EXPECT_EQ(State(), GameStates::inGame);
    EXPECT_TRUE(Shows("Placeholder"));
    EXPECT_TRUE(Shows("InGameScreen"));
    EXPECT_FALSE(Shows("HomeScreen"));
    EXPECT_EQ(analytics.events, Strings{"Start Level_0"});
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(DummyGameManagerTest, ATapInPlayOrAfterTheGameIsOverChangesNothing) {
    BootDummy();
    Tap({540, 700});
    Step();
    Tap({540, 100});  // on no button
    Step();
    EXPECT_EQ(State(), GameStates::inGame);
    Press("LoseButton");
    Tap({100, 100});
    Step();
    EXPECT_EQ(State(), GameStates::gameOver);
    EXPECT_FALSE(Shows("Placeholder"));
    EXPECT_EQ(analytics.events, (Strings{"Start Level_0", "Fail Level_0"}));
}

TEST_F(DummyGameManagerTest, AWinAdvancesTheStoredLevelAndContinueReloadsToTheHomeScreen) {
    BootDummy();
    Tap({540, 700});
    Step();
    Press("WinButton");
    EXPECT_EQ(State(), GameStates::gameOver);
    EXPECT_TRUE(Shows("WinScreen"));
    EXPECT_FALSE(Shows("LoseScreen"));
    EXPECT_FALSE(Shows("Placeholder"));
    EXPECT_EQ(StoredLevel(), 1);

    Step(30);  // the card's pop
    Press("Continue");
    Reloaded();
    EXPECT_FALSE(Loader::IsRestarted());
    EXPECT_EQ(LoadedScenes(), Strings{"Dummy"});
    EXPECT_EQ(State(), GameStates::homeScreen);
    EXPECT_TRUE(Shows("HomeScreen"));
    EXPECT_FALSE(Shows("Placeholder"));
    Tap({540, 700});
    Step();
    EXPECT_EQ(analytics.events, (Strings{"Start Level_0", "Complete Level_0", "Start Level_1"}));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(DummyGameManagerTest, ALossKeepsTheStoredLevelAndRestartGoesStraightIntoPlay) {
    BootDummy();
    Tap({540, 700});
    Step();
    Press("LoseButton");
    EXPECT_TRUE(Shows("LoseScreen"));
    EXPECT_EQ(StoredLevel(), 0);

    Step(30);
    Press("Restart");
    Reloaded();
    EXPECT_TRUE(Loader::IsRestarted());
    EXPECT_EQ(State(), GameStates::inGame);
    EXPECT_FALSE(Shows("HomeScreen"));
    EXPECT_TRUE(Shows("InGameScreen"));
    EXPECT_TRUE(Shows("Placeholder"));
    EXPECT_EQ(analytics.events, (Strings{"Start Level_0", "Fail Level_0", "Start Level_0"}));
    // The second load shows the advert counted across loads: the first reload counted one.
    EXPECT_EQ(engine::Preferences::GetInt(Loader::PREFS_ADCOUNTER, 0), 1);
    EXPECT_EQ(Errors(), 0u);
}

struct XPCase {
    int width, height;
    const char* line;
};

class DummyXPTest : public DummyGameManagerTest, public ::testing::WithParamInterface<XPCase> {};

TEST_P(DummyXPTest, TheAwardStartsFromTheMiddleOfTheScreenAndIsStoredWhenItLands) {
    const XPCase& c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    BootDummy();
    Tap({static_cast<float>(c.width) / 2, static_cast<float>(c.height) / 3});
    Step();
    Press("XPButton");
    EXPECT_EQ(LinesStartingWith("Screen position received"), Strings{c.line});
    EXPECT_EQ(engine::Preferences::GetInt(GameConst::PREFS_CURRENT_XP, 0), 0);
    Step(200);  // the coins' pause and flight
    EXPECT_EQ(engine::Preferences::GetInt(GameConst::PREFS_CURRENT_XP, 0), 5);
    EXPECT_EQ(State(), GameStates::inGame);  // an award ends nothing
    EXPECT_EQ(Errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DummyXPTest,
    ::testing::Values(XPCase{1080, 1920, "Screen position received: (540.00, 960.00)"},
                      XPCase{721, 1281, "Screen position received: (360.50, 640.50)"}),
    [](const auto& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

}  // namespace
