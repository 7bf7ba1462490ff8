// What a player sees and hears of the characters' moods, in the game's own game scene and
// second level: a heart and a chime when a character turns happy, a sad puff and a sigh
// once it is left unhappy, a tick by the label while happy; nothing of it under the home
// screen or after the level's end, while the characters' hooks fire as always.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpritePop.h"
#include "engine/scenes/SceneManager.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/FeelingEffect.h"
#include "game/GameLogic/GameVariables.h"
#include "game/RegisterGame.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/GameStatesManager.h"
#include "tests/testkit/SceneTest.h"
#include "tests/testkit/ScriptedPointer.h"

using com::bramvik::template_::GameStates;
using com::bramvik::template_::GameStatesManager;
using com::bramvik::tools::GridSystem::GridObject;
using testkit::ScriptedPointer;

namespace {

class FeelingEffectTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        // As the loader puts them together: the game scene, the level added on top.
        engine::SceneManager::LoadNow("GameScene", engine::LoadSceneMode::Single);
        engine::SceneManager::LoadNow("Level_2", engine::LoadSceneMode::Additive);
        Frames(3);
        for (const char* name : {"Frost", "Chef"}) {
            CharacterBehaviour& character = Character(name);
            character.onChangeToGood.AddListener([this, name] { good[name]++; });
            character.onChangeToBad.AddListener([this, name] { bad[name]++; });
        }
    }

    // Steps frames, noting every voice that starts and every pop that shows.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Step();
            for (const auto& voice :
                 dynamic_cast<engine::SilentBackend&>(engine::AudioBackend::Current()).Voices())
                if (seenVoices.insert(voice.voice).second) started[voice.clip]++;
            for (engine::SpritePop* pop :
                 engine::Component::FindObjectsOfType<engine::SpritePop>()) {
                const std::string key = Owner(*pop) + "/" + pop->gameObject().name;
                if (pop->visible() && !shownPops.contains(key)) popped[key]++;
                if (pop->visible())
                    shownPops.insert(key);
                else
                    shownPops.erase(key);
            }
        }
    }
    static std::string Owner(const engine::SpritePop& pop) {
        for (const engine::Transform* at = &pop.transform(); at; at = at->parent())
            if (at->gameObject().GetComponent<CharacterBehaviour>()) return at->gameObject().name;
        return "";
    }
    static CharacterBehaviour& Character(const std::string& name) {
        for (CharacterBehaviour* character :
             engine::Component::FindObjectsOfType<CharacterBehaviour>())
            if (character->gameObject().name == name) return *character;
        throw std::runtime_error("no character " + name);
    }
    static GridObject& Thing(const std::string& name) {
        for (GridObject* object : engine::Component::FindObjectsOfType<GridObject>())
            if (object->gameObject().name == name) return *object;
        throw std::runtime_error("no grid object " + name);
    }
    static bool TickShown(const std::string& name) {
        return Character(name).transform().Find("Body")->Find("Tick")->gameObject().activeSelf();
    }
    void Drag(const std::string& name, glm::vec3 to) {
        const glm::vec3 at = Thing(name).transform().position() + glm::vec3(0, 0.4f, 0);
        ScriptedPointer::Press(ScriptedPointer::ScreenOf(at));
        ScriptedPointer::MoveTo(ScriptedPointer::ScreenOf(to), 12);
        ScriptedPointer::Release();
        Frames(30);  // the drop settles, and a turn to bad with it
    }
    void TapToPlay() {
        ScriptedPointer::Press({540, 960});
        ScriptedPointer::Release();
        Frames(2);
    }

    std::map<std::string, int> good, bad, started, popped;
    std::set<engine::AudioBackend::Voice> seenVoices;
    std::set<std::string> shownPops;
};

TEST_F(FeelingEffectTest, HappyOnceWhenSatisfiedSadWhenLeftUnhappyAndNothingAfterTheEnd) {
    // Under the home screen every character has started unhappy, unseen and unheard.
    EXPECT_EQ(bad["Frost"] + bad["Chef"], 0);  // their set-up ran before the listeners came
    EXPECT_EQ(started["sad"], 0);
    EXPECT_FALSE(TickShown("Frost"));
    TapToPlay();
    ASSERT_EQ(GameStatesManager::GetCurrentState(), GameStates::inGame);

    // The heater to Frost: his heart and the chime, once, and the slider's heart.
    Drag("Heater", {-3, 0, 2});
    EXPECT_TRUE(Character("Frost").satisfied());
    EXPECT_EQ(started["happy"], 1);
    EXPECT_EQ(popped["Frost/Heart"], 1);
    EXPECT_EQ(popped["/SliderHeart"], 1);
    EXPECT_EQ(popped["Frost/Puff"], 0);
    EXPECT_TRUE(TickShown("Frost"));
    Frames(60);  // the heater keeps standing there: nothing more
    EXPECT_EQ(started["happy"], 1);
    EXPECT_EQ(good["Frost"], 1);

    // Frost dragged to the heater's other side: he forgets it for a moment (his bad hook
    // fires) but is happy again before anything shows.
    const int badBefore = bad["Frost"];
    Drag("Frost", {-1, 0, 2});
    EXPECT_GT(bad["Frost"], badBefore);
    EXPECT_TRUE(Character("Frost").satisfied());
    EXPECT_EQ(started["sad"], 0);
    EXPECT_EQ(started["happy"], 1);
    EXPECT_EQ(popped["Frost/Puff"], 0);

    // Dragged away from it: left unhappy, the sigh and the puff.
    Drag("Frost", {-3, 0, -2});
    EXPECT_FALSE(Character("Frost").satisfied());
    EXPECT_EQ(started["sad"], 1);
    EXPECT_EQ(popped["Frost/Puff"], 1);
    EXPECT_FALSE(TickShown("Frost"));
    Drag("Frost", {-3, 0, 0});
    EXPECT_TRUE(Character("Frost").satisfied());
    EXPECT_EQ(started["happy"], 2);

    // The heater taken away from him, to nobody: left unhappy by a drop.
    Drag("Heater", {3, 0, -2});
    EXPECT_FALSE(Character("Frost").satisfied());
    EXPECT_EQ(started["sad"], 2);
    EXPECT_EQ(popped["Frost/Puff"], 2);

    // Both satisfied: the level is won and ends.
    Drag("Heater", {-3, 0, 2});
    Drag("Pizza", {3, 0, 2});
    EXPECT_TRUE(Character("Chef").satisfied());
    EXPECT_EQ(started["happy"], 4);
    EXPECT_EQ(popped["Chef/Heart"], 1);

    // After the end the hooks still fire, but nothing shows or sounds: the heater taken
    // away during the win delay, back after the win screen has come.
    const int goodBefore = good["Frost"];
    const int badAtEnd = bad["Frost"];
    engine::Transform& heater = Thing("Heater").transform();
    const glm::vec3 heaterAt = heater.position();
    heater.SetPosition({20, 0, 20});
    Frames(20);
    EXPECT_FALSE(Character("Frost").satisfied());
    EXPECT_GT(bad["Frost"], badAtEnd);
    Frames(90);
    ASSERT_EQ(GameStatesManager::GetCurrentState(), GameStates::gameOver);
    heater.SetPosition(heaterAt);
    Frames(20);
    EXPECT_TRUE(Character("Frost").satisfied());
    EXPECT_GT(good["Frost"], goodBefore);
    EXPECT_EQ(started["sad"], 2);
    EXPECT_EQ(started["happy"], 4);
    EXPECT_EQ(popped["Frost/Puff"], 2);
    EXPECT_EQ(popped["Frost/Heart"], 3);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
