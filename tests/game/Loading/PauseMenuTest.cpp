// The pause menu of the game's own in-game screen, booted from the launch scene as a player
// starts the game: it holds the game and every sound and gives them back as they were, no
// press reaches the level while it shows, restart reloads the level through the loader,
// and the sound switch is kept in the store for the next run.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/UI/PauseMenu.h"
#include "game/Utils/GameConst.h"
#include "game/Utils/GameStatesManager.h"
#include "game/Utils/Loader.h"
#include "tests/game/Loading/LoadingTest.h"
#include "tests/testkit/ScriptedPointer.h"
#include "tests/testkit/UniqueName.h"

using com::bramvik::game::PauseMenu;
using com::bramvik::template_::GameStates;
using com::bramvik::template_::GameStatesManager;

namespace {

class PauseMenuTest : public loadingtest::LoadingTest {
  protected:
    void SetUp() override {
        LoadingTest::SetUp();
        engine::Resources::SetAssetsRoot(MOODGRID_ASSETS_DIR);
        store_ = std::filesystem::temp_directory_path() /
                 (testkit::UniqueName("moodgrid-pause") + ".json");
        std::filesystem::remove(store_);
        ASSERT_TRUE(engine::Preferences::Open(store_));
    }
    void TearDown() override {
        LoadingTest::TearDown();
        std::filesystem::remove(store_);
    }
    void BootToPlay() {
        BootAndSettle();
        Tap({540, 700});  // anywhere on the home screen begins the level
        Step(2);
        ASSERT_EQ(GameStatesManager::GetCurrentState(), GameStates::inGame);
    }
    static void Press(const std::string& button) {
        Click(*Get(button).GetComponent<engine::Button>());
        Step();
    }
    static engine::AudioSource& Music() {
        return *Get("Sound").GetComponent<engine::AudioSource>();
    }
    static bool PanelShown() { return Get("PausePanel").activeInHierarchy(); }
    // Drags the pizza to the middle point, as a player would; whether it got there.
    static bool PizzaMovesWhenDragged() {
        engine::Transform& pizza = Get("Pizza").transform();
        const glm::vec3 at = pizza.position();
        testkit::ScriptedPointer::DragWorld(at + glm::vec3(0, 0.4f, 0), {0, 0, 0}, 10);
        Step(10);
        return pizza.position() != at;
    }
    static bool BackendHeld() {
        return dynamic_cast<engine::SilentBackend&>(engine::AudioBackend::Current())
            .listenerPaused();
    }

    std::filesystem::path store_;
};

TEST_F(PauseMenuTest, PauseHoldsTheGameAndItsSoundsAndResumeGivesThemBackAsTheyWere) {
    BootToPlay();
    ASSERT_TRUE(Music().isPlaying());
    engine::Time::SetTimeScale(0.5f);  // a slowed game stays slowed after the pause
    Step(30);
    const float musicBefore = Music().time();

    Press("PauseButton");
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(PauseMenu::showing());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_TRUE(BackendHeld());
    Step(60);
    EXPECT_TRUE(Music().isPlaying());  // held, not stopped
    EXPECT_NEAR(Music().time(), musicBefore, 0.02f);
    EXPECT_FALSE(PizzaMovesWhenDragged());  // no press reaches the level

    Press("Resume");
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(PauseMenu::showing());
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_FALSE(BackendHeld());
    Step(60);
    EXPECT_GT(Music().time(), musicBefore + 0.3f);
    EXPECT_TRUE(PizzaMovesWhenDragged());  // the level takes presses again
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(PauseMenuTest, RestartReloadsTheLevelAndTheSoundSwitchIsKeptForTheNextRun) {
    BootToPlay();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    Press("PauseButton");
    Press("SoundSwitch");
    EXPECT_EQ(engine::Preferences::GetInt(GameConst::PREFS_SOUND_ON, 1), 0);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(Get("SoundSwitch")
                  .transform()
                  .Find("Label")
                  ->gameObject()
                  .GetComponent<engine::Text>()
                  ->text,
              "Sound: off");

    Press("Restart");
    EXPECT_TRUE(Loader::IsRestarted());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioListener::pause());
    Step(90);
    // The level anew, under its home screen.
    EXPECT_NE(GameStatesManager::GetCurrentState(), GameStates::inGame);
    EXPECT_TRUE(Get("HomeScreen").activeInHierarchy());
    EXPECT_FALSE(Get("InGameScreen").activeInHierarchy());
    EXPECT_FALSE(PauseMenu::showing());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);

    // The next run reads the switch from the store before the music starts.
    engine::Preferences::Close();
    testkit::ResetEverything();
    engine::Resources::SetAssetsRoot(MOODGRID_ASSETS_DIR);
    ASSERT_TRUE(engine::Preferences::Open(store_));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    Boot();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(Music().isPlaying());  // playing, unheard
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
