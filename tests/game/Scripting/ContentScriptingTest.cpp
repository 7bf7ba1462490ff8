// The game's own content as a player meets it: the boot's title card builds itself up as
// a sequence, and the first level's hint shows after the player has idled and goes away
// when the first drag starts.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/scenes/SceneManager.h"
#include "game/RegisterGame.h"
#include "game/Utils/GameStatesManager.h"
#include "tests/testkit/SceneTest.h"
#include "tests/testkit/ScriptedPointer.h"

using com::bramvik::template_::GameStates;
using com::bramvik::template_::GameStatesManager;
using testkit::ScriptedPointer;

namespace {

class ContentScriptingTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        engine::SceneManager::LoadNow("Boot", engine::LoadSceneMode::Single);
    }
    // An object by name in the loaded scenes or the persistent one, active or not.
    static engine::SceneObject& Find(std::string_view name) {
        engine::SceneObject* found = nullptr;
        engine::World::Get().VisitComponents(true, [&](engine::Component& component) {
            if (dynamic_cast<engine::Transform*>(&component) && component.name() == name)
                found = &component.gameObject();
            return found == nullptr;
        });
        if (!found) throw std::runtime_error("no object " + std::string(name));
        return *found;
    }
    static bool Shown(std::string_view name) { return Find(name).activeInHierarchy(); }
    // A part of the title card (names such as "Heart" recur in the game scene).
    static bool CardShows(std::string_view part) {
        return Find("Splash").transform().Find(part)->gameObject().activeInHierarchy();
    }
    static void StepTo(std::int64_t frame) {
        Step(static_cast<int>(frame - engine::Time::frameCount()));
    }
};

TEST_F(ContentScriptingTest, TheTitleCardShowsTheHeartThenTheTitleThenTheTagline) {
    struct Moment {
        std::int64_t frame;
        bool heart, title, tagline;
    };
    // The sequence begins at the first frame: the heart at once, the title a quarter
    // second into the run (frame 15), the tagline 0.2 s after that (frame 27).
    const Moment moments[] = {
        {1, true, false, false}, {14, true, false, false}, {16, true, true, false},
        {26, true, true, false}, {28, true, true, true},   {60, true, true, true},
    };
    for (const Moment& m : moments) {
        StepTo(m.frame);
        EXPECT_EQ(CardShows("Heart"), m.heart) << m.frame;
        EXPECT_EQ(CardShows("Title"), m.title) << m.frame;
        EXPECT_EQ(CardShows("Tagline"), m.tagline) << m.frame;
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ContentScriptingTest, TheFirstLevelsHintShowsAfterTheIdleDelayAndHidesOnTheFirstDrag) {
    StepTo(130);
    ASSERT_TRUE(Shown("HomeScreen"));
    ASSERT_NE(GameStatesManager::GetCurrentState(), GameStates::inGame);
    // Tap to play, as a player does.
    ScriptedPointer::Press({engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f});
    ScriptedPointer::Release();
    Step();
    ASSERT_EQ(GameStatesManager::GetCurrentState(), GameStates::inGame);
    EXPECT_FALSE(Shown("LevelHint"));

    // The level came in at frame 4 and its hint waits four seconds: frame 244 or so.
    StepTo(235);
    EXPECT_FALSE(Shown("LevelHint"));
    StepTo(255);
    ASSERT_TRUE(Shown("LevelHint"));
    EXPECT_EQ(Errors(), 0u);

    // Drag the pizza next to the chef: the hint goes when the drag starts.
    const glm::vec3 pizza = Find("Pizza").transform().position() + glm::vec3(0, 0.4f, 0);
    ScriptedPointer::Press(ScriptedPointer::ScreenOf(pizza));
    ScriptedPointer::MoveTo(ScriptedPointer::ScreenOf({0, 0, 0}), 2);
    EXPECT_FALSE(Shown("LevelHint"));
    ScriptedPointer::MoveTo(ScriptedPointer::ScreenOf({0, 0, 0}), 8);
    ScriptedPointer::Release();
    Step(400);
    EXPECT_EQ(GameStatesManager::GetCurrentState(), GameStates::gameOver) << "the drag won";
    EXPECT_FALSE(Shown("LevelHint")) << "it shows once, before the first drag";
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
