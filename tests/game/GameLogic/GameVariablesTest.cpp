#include "game/GameLogic/GameVariables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/Resources.h"
#include "engine/prefs/Preferences.h"
#include "game/RegisterGame.h"
#include "game/Utils/GameConst.h"
#include "tests/testkit/SceneTest.h"
#include "tests/testkit/UniqueName.h"

namespace {

class GameVariablesTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
    }
};

TEST_F(GameVariablesTest, ANewAssetHasTheDocumentedDefaults) {
    // Built directly and not through Default(), so no asset file has a say in these values.
    const GameVariables fresh;
    EXPECT_FLOAT_EQ(fresh.winScreenDelay, 1);
    EXPECT_FLOAT_EQ(fresh.characterUpdateDelay, 0.05f);
    // 0.5625 is 9 / 16, width over height of an upright screen.
    EXPECT_FLOAT_EQ(fresh.aspectRatioReference, 0.5625f);
    EXPECT_FLOAT_EQ(fresh.maximumZoom, 20);
    EXPECT_FALSE(fresh.fromLoader);
    for (const EffectSetting* effect : {&fresh.riseFXSlow, &fresh.riseFXFast, &fresh.scaleOutFX}) {
        EXPECT_FLOAT_EQ(effect->effectDuration, 0.3f);
        EXPECT_EQ(effect->effectEase, engine::Ease::Unset);
    }
    EXPECT_FLOAT_EQ(fresh.sliderTweenEffect.effectDuration, 0.3f);
    EXPECT_EQ(fresh.lowProductivityColor, glm::vec4(0));
}

TEST_F(GameVariablesTest, TheShippedAssetLoadsOnceWithItsTuning) {
    GameVariables* settings = GameVariables::Default();
    ASSERT_NE(settings, nullptr);
    // Both calls must give the same object, so a change made through one pointer is seen by
    // whoever asks later.
    EXPECT_EQ(settings, GameVariables::Default());
    EXPECT_EQ(Errors(), 0u);
    EXPECT_TRUE(settings->draggablesMask.Contains(8) && settings->draggablesMask.Contains(9));
    // Layer 8 can be dragged but does not affect a mood, while layer 9 does both.
    EXPECT_TRUE(settings->negatingStatusMask.Contains(9) &&
                !settings->negatingStatusMask.Contains(8));
    EXPECT_FLOAT_EQ(settings->winScreenDelay, 1.5f);
    EXPECT_FLOAT_EQ(settings->counterFrequencyFast, 1.5f);
    EXPECT_FLOAT_EQ(settings->counterFrequencySlow, 6);
    EXPECT_EQ(settings->riseFXFast.effectEndValue, glm::vec3(0, 1.5f, 0));
    EXPECT_EQ(settings->sliderTweenEffect.effectEase, engine::Ease::OutQuad);
    EXPECT_FLOAT_EQ(settings->sliderTweenEffect.effectDuration, 0.35f);
    EXPECT_GT(settings->highProductivityColor.y, settings->highProductivityColor.x);  // green
    EXPECT_TRUE(settings->fromLoader);
}

TEST_F(GameVariablesTest, AnAssetOfAnotherTypeOrNoneYieldsNone) {
    const auto root = std::filesystem::temp_directory_path() / testkit::UniqueName("moodgrid-gv");
    std::filesystem::create_directories(root / "Resources" / "Settings");
    std::ofstream(root / "Resources" / "Settings" / "DefaultSettings.json")
        << R"({"type": "EffectSetting"})";
    engine::Resources::SetAssetsRoot(root);
    EXPECT_EQ(GameVariables::Default(), nullptr);
    std::filesystem::remove(root / "Resources" / "Settings" / "DefaultSettings.json");
    engine::Resources::SetAssetsRoot(root);
    EXPECT_EQ(GameVariables::Default(), nullptr);
    std::filesystem::remove_all(root);
}

TEST_F(GameVariablesTest, AnAbsentLevelKeyReadsAsZero) {
    EXPECT_EQ(engine::Preferences::GetInt(GameConst::PREFS_CURRENT_LEVEL, 0), 0);
    EXPECT_STREQ(GameConst::PREFS_CURRENT_LEVEL, "CurrentLevel");
    EXPECT_STREQ(GameConst::LEVEL_PREFIX, "LEVEL: ");
}

}  // namespace
