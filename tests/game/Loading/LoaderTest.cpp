// The scene loader: which level it adds, its two fades counted in frames, the advert
// counter kept in the store, and the restart flag.
#include "game/Utils/Loader.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/Engine.h"
#include "engine/core/SafeCall.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/LocalAdService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Utils/AdController.h"
#include "tests/game/Loading/LoadingTest.h"

using com::bramvik::ad::AdController;
using engine::LocalAdService;
using engine::Preferences;
using Strings = std::vector<std::string>;

namespace {

// Notes, after every frame's routines, what the cover and the splash look like.
class FadeProbe : public engine::Component {
  public:
    struct Sample {
        std::int64_t frame;
        float coverAlpha;
        bool coverShown;
        float splashAlpha;
        bool splashShown;
        bool levelLoaded;
    };
    std::vector<Sample> samples;

    void LateUpdate() override {
        const Loader& loader = *Loader::instance.get();
        const engine::Image& cover = *loader.LoadingImage;
        const engine::Image& splash = *loader.splashImage;
        samples.push_back({engine::Time::frameCount(), cover.color.w,
                           cover.gameObject().activeInHierarchy(), splash.color.w,
                           splash.gameObject().activeInHierarchy(),
                           engine::SceneManager::sceneCount() == 2});
    }
    const Sample& At(std::int64_t frame) const {
        for (const Sample& sample : samples)
            if (sample.frame == frame) return sample;
        throw std::runtime_error("no sample of frame " + std::to_string(frame));
    }
};

class LoaderTest : public loadingtest::LoadingTest {
  protected:
    static FadeProbe& MakeProbe() {
        engine::SceneObject& object = Create("FadeProbe");
        engine::World::Get().DontDestroyOnLoad(object);
        return object.AddComponent<FadeProbe>();
    }
    static bool CoverShown() { return TheLoader().LoadingImage->gameObject().activeInHierarchy(); }
    // Starts a later load as the win screen's continue button does, and waits it out.
    static void NextGame() {
        Loader::LoadNextGame();
        Step(40);
    }
};

TEST_F(LoaderTest, FirstBootAddsTheFirstLevelAfterTheGameSceneAndKeepsTheLoader) {
    Boot();
    Step(5);
    EXPECT_EQ(LoadedScenes(), (Strings{"GameScene", "Level_1"}));
    EXPECT_EQ(ActiveScene(), "GameScene");
    // The launch scene is gone; the loader, its images and the advert controller stayed.
    EXPECT_EQ(&TheLoader().gameObject().scene(), &engine::World::Get().persistentScene());
    EXPECT_NE(Find("CoverCanvas"), nullptr);
    EXPECT_NE(Find("SplashCanvas"), nullptr);
    EXPECT_NE(AdController::Instance(), nullptr);
    EXPECT_FALSE(Loader::IsRestarted());
    EXPECT_FALSE(Preferences::HasKey("CurrentLevel"));
    EXPECT_FALSE(Preferences::HasKey(Loader::PREFS_ADCOUNTER));  // the boot is not counted
    EXPECT_EQ(Errors(), 0u);
}

struct LevelChoice {
    const char* name;
    std::optional<int> stored;
    Strings scenes;
    std::optional<int> storedAfter;
    std::size_t errors;
};

class LevelChoiceTest : public LoaderTest, public ::testing::WithParamInterface<LevelChoice> {};

TEST_P(LevelChoiceTest, TheStoredIndexPicksTheLevelScene) {
    const LevelChoice& choice = GetParam();
    if (choice.stored) Preferences::SetInt("CurrentLevel", *choice.stored);
    BootAndSettle();
    EXPECT_EQ(LoadedScenes(), choice.scenes);
    EXPECT_EQ(ActiveScene(), "GameScene");
    // -99: no key at all.
    EXPECT_EQ(Preferences::GetInt("CurrentLevel", -99), choice.storedAfter.value_or(-99));
    EXPECT_FALSE(CoverShown());  // the cover goes whatever was loaded
    EXPECT_EQ(Errors(), choice.errors);
    EXPECT_EQ(engine::Log::CapturedContains("'Level_X'"), choice.errors > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelChoiceTest,
    ::testing::Values(
        LevelChoice{
            "EmptyStoreGivesTheFirst", std::nullopt, {"GameScene", "Level_1"}, std::nullopt, 0},
        LevelChoice{"AnIndexInTheList", 1, {"GameScene", "Level_2"}, 1, 0},
        // The random level is not in the build yet: its load fails and no level shows.
        LevelChoice{"OnePastTheListIsTheRandomLevel", 3, {"GameScene"}, 3, 1},
        LevelChoice{"FarPastTheList", 40, {"GameScene"}, 40, 1},
        // Entry 2 is not in the build: the progress is deleted and the first level plays.
        LevelChoice{"NotInTheBuildStartsOver", 2, {"GameScene", "Level_1"}, std::nullopt, 0},
        LevelChoice{"NegativeReadsAsTheFirst", -3, {"GameScene", "Level_1"}, -3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoaderTest, AnEmptyListShowsTheGameSceneAlone) {
    Boot();
    TheLoader().sceneNames.clear();
    Step(kBootFrames);
    EXPECT_EQ(LoadedScenes(), (Strings{"GameScene"}));
    EXPECT_EQ(ActiveScene(), "GameScene");
    EXPECT_FALSE(CoverShown());
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(LoaderTest, BootFadesCountFramesAndTheCoverWaitsForTheSplash) {
    Boot();
    FadeProbe& probe = MakeProbe();
    Step(130);

    // The game scene is asked for in frame 1 and loads at the end of frame 2; the level is
    // asked for in frame 3 and loads at the end of frame 4. The cover fades from frame 5.
    const std::int64_t fadeStart = 5;
    for (std::int64_t frame = 1; frame < fadeStart; ++frame) {
        EXPECT_EQ(probe.At(frame).coverAlpha, 1.0f) << frame;
        EXPECT_FALSE(probe.At(frame).levelLoaded) << frame;
    }
    EXPECT_TRUE(probe.At(fadeStart).levelLoaded);
    for (int step = 1; step <= 30; ++step)
        EXPECT_NEAR(probe.At(fadeStart + step - 1).coverAlpha, 1.0f - step / 30.0f, 1e-5) << step;
    // Transparent after its thirtieth step, but still there until the splash is done.
    const std::int64_t fadeEnd = fadeStart + 29;
    EXPECT_NEAR(probe.At(fadeEnd + 1).coverAlpha, 0.0f, 1e-5);

    // The splash waits one second (frame 61 at 1/60 s a frame), then fades over 60 frames.
    const std::int64_t splashStart = 61;
    EXPECT_EQ(probe.At(splashStart - 1).splashAlpha, 1.0f);
    for (int step = 1; step <= 60; ++step)
        EXPECT_NEAR(probe.At(splashStart + step - 1).splashAlpha, 1.0f - step / 60.0f, 1e-5)
            << step;
    const std::int64_t splashHidden = splashStart + 60;
    for (std::int64_t frame = 1; frame < splashHidden; ++frame) {
        EXPECT_TRUE(probe.At(frame).splashShown) << frame;
        EXPECT_TRUE(probe.At(frame).coverShown) << frame;
    }
    EXPECT_FALSE(probe.At(splashHidden).splashShown);
    EXPECT_FALSE(probe.At(splashHidden).coverShown);
    EXPECT_TRUE(TheLoader().gameSplashLoaded);
    EXPECT_EQ(TheLoader().frame, 0);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(LoaderTest, WhatTheSplashShowsFadesWithIt) {
    Boot();
    Step(90);  // the splash's thirtieth fade step
    const auto* title =
        TheLoader().splashImage->gameObject().GetComponentInChildren<engine::Text>();
    ASSERT_NE(title, nullptr);
    const float titleAlpha = title->color.w;
    EXPECT_NEAR(titleAlpha, 0.5f, 1e-5);
    EXPECT_NEAR(TheLoader().splashImage->color.w, titleAlpha, 1e-5);
}

TEST_F(LoaderTest, ALaterLoadCoversAtOnceAndUncoversAfterThirtyFrames) {
    BootAndSettle();
    FadeProbe& probe = MakeProbe();
    const std::int64_t asked = engine::Time::frameCount();
    Loader::LoadNextGame();
    EXPECT_TRUE(CoverShown());
    EXPECT_EQ(TheLoader().LoadingImage->color, glm::vec4(0, 0, 0, 1));
    Step(40);

    // Asked between frames: the game scene loads at the end of the next frame, the level
    // two frames later, and the fade starts in the frame after that.
    const std::int64_t fadeStart = asked + 4;
    EXPECT_EQ(probe.At(fadeStart - 1).coverAlpha, 1.0f);
    EXPECT_NEAR(probe.At(fadeStart).coverAlpha, 29.0f / 30, 1e-5);
    EXPECT_TRUE(probe.At(fadeStart + 29).coverShown);
    EXPECT_NEAR(probe.At(fadeStart + 29).coverAlpha, 0.0f, 1e-5);
    // The splash is long gone: the cover is hidden on the frame after its last step.
    EXPECT_FALSE(probe.At(fadeStart + 30).coverShown);
    EXPECT_FALSE(probe.At(fadeStart).splashShown);
    EXPECT_EQ(LoadedScenes(), (Strings{"GameScene", "Level_1"}));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(LoaderTest, EverySecondLevelLoadShowsAnAdvert) {
    BootAndSettle();  // the first advert has loaded meanwhile
    std::vector<int> stored;
    std::vector<int> shown;
    for (int call = 0; call < 4; ++call) {
        NextGame();
        stored.push_back(Preferences::GetInt(Loader::PREFS_ADCOUNTER));
        shown.push_back(LocalAdService::Get().shownCount());
        LocalAdService::Get().Close();  // the player closes it; the next one loads
    }
    EXPECT_EQ(LinesStartingWith("CAA: "), (Strings{"CAA: 0", "CAA: 1", "CAA: 0", "CAA: 1"}));
    EXPECT_EQ(stored, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(LinesStartingWith("Showing Ad").size(), 2u);
    EXPECT_EQ(Errors() + Warnings(), 0u);
}

TEST_F(LoaderTest, TheAdvertCounterCarriesOverToTheNextRun) {
    BootAndSettle();
    NextGame();
    EXPECT_EQ(Preferences::GetInt(Loader::PREFS_ADCOUNTER), 1);

    // The player quits and starts again: a fresh world over the same store.
    engine::World::Get().Reset();
    engine::Engine::Start();
    BootAndSettle();
    EXPECT_EQ(Preferences::GetInt(Loader::PREFS_ADCOUNTER), 1);  // the boot did not count
    NextGame();
    EXPECT_EQ(LinesStartingWith("CAA: ").back(), "CAA: 1");
    EXPECT_EQ(Preferences::GetInt(Loader::PREFS_ADCOUNTER), 0);
    EXPECT_TRUE(LocalAdService::Get().isShowing());
}

TEST_F(LoaderTest, WithoutAnAdControllerTheCounterStillResets) {
    BootAndSettle();
    engine::Component::DestroyImmediate(*AdController::Instance());
    NextGame();
    NextGame();
    EXPECT_EQ(Preferences::GetInt(Loader::PREFS_ADCOUNTER), 0);
    EXPECT_EQ(LinesStartingWith("Showing Ad").size(), 0u);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(LoaderTest, TheRestartFlagFollowsTheLastLoad) {
    BootAndSettle();
    Loader::RestartGame();
    EXPECT_TRUE(Loader::IsRestarted());
    Step(5);
    EXPECT_EQ(LoadedScenes(), (Strings{"GameScene", "Level_1"}));
    EXPECT_TRUE(Loader::IsRestarted());  // still, in the scenes just loaded
    Loader::LoadNextGame();
    Step(5);
    EXPECT_FALSE(Loader::IsRestarted());
}

TEST_F(LoaderTest, WithoutALoaderTheCallFailsWithAnErrorAndLoadsNothing) {
    engine::SceneManager::LoadNow("GameScene", engine::LoadSceneMode::Single);
    Step(1);
    // As a button's click would: the engine reports what the call left unfinished.
    engine::SafeCall(nullptr, "click", [] { Loader::RestartGame(); });
    EXPECT_TRUE(Loader::IsRestarted());
    Step(5);
    EXPECT_EQ(LoadedScenes(), (Strings{"GameScene"}));
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(engine::Log::CapturedContains("MissingReference"));
    EXPECT_TRUE(LinesStartingWith("CAA: ").empty());
}

TEST_F(LoaderTest, ASecondLoaderAndControllerRemoveThemselves) {
    BootAndSettle();
    const Loader* first = &TheLoader();
    const AdController* firstAds = AdController::Instance();
    engine::SceneManager::LoadNow("Boot", engine::LoadSceneMode::Additive);
    Step(10);
    EXPECT_EQ(&TheLoader(), first);
    EXPECT_EQ(AdController::Instance(), firstAds);
    EXPECT_EQ(engine::Component::FindObjectsOfType<Loader>(true).size(), 1u);
    EXPECT_EQ(engine::Component::FindObjectsOfType<AdController>(true).size(), 1u);
    // The second loader started nothing: no scene was loaded or replaced.
    EXPECT_EQ(LoadedScenes(), (Strings{"GameScene", "Level_1", "Boot"}));
    EXPECT_EQ(LinesStartingWith("there was an another AdController on "),
              (Strings{"there was an another AdController on Ads"}));
    EXPECT_EQ(Errors(), 1u);
}

}  // namespace
