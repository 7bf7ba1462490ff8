// The fixture level played from its first frame to the win, by scripted drags only.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/CoinCounter.h"
#include "game/GameLogic/GameVariables.h"
#include "game/RegisterGame.h"
#include "game/Utils/EventHookInvoker.h"
#include "game/Utils/GameStatesManager.h"
#include "tests/testkit/SceneTest.h"
#include "tests/testkit/ScriptedPointer.h"

using com::bramvik::template_::GameStates;
using com::bramvik::template_::GameStatesManager;
using testkit::ScriptedPointer;

namespace {

class FixtureLevelTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        GameVariables::Default()->fromLoader =
            false;  // the level on its own, as a designer opens it
        engine::SceneManager::LoadNow("FixtureLevel", engine::LoadSceneMode::Single);
        // Count the confetti: the scene's effect hooks are empty until the effects are wired.
        auto& effects = *Root("Effects").GetComponent<EventHookInvoker>();
        for (auto& entry : effects.Events)
            if (entry.Label == "ConfettiShower") {
                if (!entry.UEvent) entry.UEvent.emplace();
                entry.UEvent->AddListener([this] { confetti++; });
            }
        Step(3);
    }
    static engine::SceneObject& Root(const std::string& name) {
        for (auto* root : engine::SceneManager::GetActiveScene()->roots())
            if (root->gameObject().name == name) return root->gameObject();
        throw std::runtime_error("no " + name);
    }
    static bool Happy(const std::string& name) {
        return Root(name).GetComponent<CharacterBehaviour>()->satisfied();
    }
    static void DragObject(const std::string& name, glm::vec3 to) {
        const glm::vec3 at = Root(name).transform().position() + glm::vec3(0, 0.4f, 0);
        ScriptedPointer::DragWorld(at, to, 12);
        Step(6);  // the moved object settles into its neighbours' volumes
    }
    static std::string Label() {
        return Root("Canvas")
            .transform()
            .Find("SatisfactionLabel")
            ->gameObject()
            .GetComponent<engine::Text>()
            ->text;
    }
    int confetti = 0;
};

TEST_F(FixtureLevelTest, TwoDragsWinTheLevel) {
    EXPECT_EQ(GameStatesManager::GetCurrentState(), GameStates::inGame);  // begun by its start hook
    EXPECT_FALSE(Happy("Chef"));
    EXPECT_TRUE(Happy("Frost"));
    EXPECT_FALSE(Happy("Dozy"));
    EXPECT_EQ(Label(), "Low");

    DragObject("Pizza", {-2, 0, 0});
    EXPECT_TRUE(Happy("Chef"));
    EXPECT_EQ(Label(), "Med");
    EXPECT_EQ(confetti, 0);

    DragObject("Radio", {2, 0, 2});
    EXPECT_TRUE(Happy("Dozy"));
    EXPECT_EQ(Label(), "High");
    EXPECT_EQ(confetti, 1);
    EXPECT_EQ(GameStatesManager::GetCurrentState(), GameStates::inGame);  // the win delay runs

    Step(static_cast<int>(GameVariables::Default()->winScreenDelay * 60) + 2);
    EXPECT_EQ(GameStatesManager::GetCurrentState(), GameStates::gameOver);
    EXPECT_EQ(engine::Preferences::GetInt("CurrentLevel", 0), 1);
    EXPECT_EQ(confetti, 1);

    // Coins rose all along; every one counted is in the store once the level is gone,
    // those still in the air at the save included.
    Step(120);
    const CoinCounter& counter = *Root("Level").GetComponent<CoinCounter>();
    EXPECT_TRUE(counter.coinSaved());
    const int counted = counter.currentCoinCount();
    EXPECT_GT(counted, 0);
    engine::World& world = engine::World::Get();
    while (!world.scenes().empty())
        world.UnloadScene(*world.scenes().back());
    EXPECT_EQ(engine::Preferences::GetInt("Coins", 0), counted);
    EXPECT_EQ(Errors(), 0u);
    EXPECT_EQ(Warnings(), 0u);
}

}  // namespace
