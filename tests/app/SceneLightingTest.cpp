// The light the window draws meshes in, read from a scene's lighting settings.
#include "app/window/SceneLighting.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "game/RegisterGame.h"
#include "tests/testkit/Near.h"
#include "tests/testkit/SceneTest.h"

using testkit::Near;

namespace {

class SceneLightingTest : public testkit::SceneTest {
  protected:
    // The base fixture is set up first and torn down last, so the game's types and the assets root
    // are put in place on top of its fresh state.
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        engine::Resources::SetAssetsRoot(MOODGRID_TEST_SCENES_DIR "/render");
    }
    void TearDown() override {
        engine::Resources::UnloadAll();
        SceneTest::TearDown();
    }
    // Compares all four values with the house lighting, which is what a scene without settings of
    // its own must give.
    static void ExpectHouse(const SceneLighting& lighting) {
        const SceneLighting house = SceneLighting::House();
        EXPECT_TRUE(Near(lighting.towardsLight, house.towardsLight));
        EXPECT_TRUE(Near(lighting.lightColor, house.lightColor));
        EXPECT_TRUE(Near(lighting.skyAmbient, house.skyAmbient));
        EXPECT_TRUE(Near(lighting.floorAmbient, house.floorAmbient));
    }
};

TEST_F(SceneLightingTest, AScenesSettingsSetTheLightItsColoursAndTheAmbient) {
    engine::World::Get().CreateScene("Plain");
    ExpectHouse(SceneLighting::Current());

    engine::World::Get().CreateScene("Room");  // loaded last: its settings win
    auto& sun = Create("Sun");
    sun.tag = "Sun";
    sun.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    const SceneLighting lighting = SceneLighting::Current();
    // The light shines along the object's forward, and towardsLight points back at it, hence the
    // minus sign.
    EXPECT_TRUE(Near(lighting.towardsLight, -sun.transform().forward()));
    // Colour times intensity 2 times 0.42 comes to (0.84, 0.42, 0.21).
    EXPECT_TRUE(Near(lighting.lightColor, glm::vec3(1, 0.5f, 0.25f) * 2.0f * 0.42f));
    const glm::vec3 sky(0.5f, 0.75f, 1);  // the glass material's colour
    EXPECT_TRUE(Near(lighting.skyAmbient, sky * 0.68f * 0.5f));
    // Half way from the sky colour to blue is (0.25, 0.375, 1); scaled by 0.58 and 0.5 it gives
    // about (0.073, 0.109, 0.29).
    EXPECT_TRUE(
        Near(lighting.floorAmbient, glm::mix(sky, glm::vec3(0, 0, 1), 0.5f) * 0.58f * 0.5f));

    // Without an object of the light's tag, the light keeps the house direction.
    sun.tag = "Untagged";
    EXPECT_TRUE(Near(SceneLighting::Current().towardsLight, SceneLighting::House().towardsLight));
    // A tag that no object carries must not be logged as an error.
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
