// Characters reacting to objects around them, through real trigger volumes.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/CharacterStatus.h"
#include "game/GameLogic/LevelWinHandler.h"
#include "game/GameLogic/NegatingStatus.h"
#include "game/GameLogic/ObjectBehaviour.h"
#include "game/GameLogic/UIFXCaller.h"
#include "game/RegisterGame.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "game/Utils/EventHookInvoker.h"
#include "tests/testkit/SceneTest.h"

using Strings = std::vector<std::string>;

namespace {

// Fixture with one chef, its trigger sphere and a single list, heard, into which the mood hooks
// and the effect hook all write. Because they share the list, a test can check the order in which
// they fired as well as their number.
class CharacterTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        pizza = Status("Pizza", 1);
        fruit = Status("Pizza", 1);  // another asset with the same id
        trash = Status("Trash", 4);
        radio = Status("Radio", 4);  // in neither list
        hungry.resourcePath = "Statuses/Hungry";
        // Pizza and fruit must both be listed although their ids match, because membership goes by
        // the asset's pointer and not by statusID.
        hungry.compatibleStatuses = {pizza, fruit};
        hungry.incompatibleStatuses = {trash};
        hungry.applyTint = true;
        hungry.tintOfStatus = {1, 0.5f, 0.5f, 1};
        hungry.statusAnimationClip = "Droop";
        hungry.statusRemovedAnimationClip = "Bounce";

        // What every character needs around it: a win handler and an effect caller.
        auto& handlerObject = Create("WinHandler");
        handler = &handlerObject.AddComponent<LevelWinHandler>();
        handler->statusField = &Create("Label").AddComponent<engine::Text>();
        handler->slider = &Create("Slider").AddComponent<engine::Slider>();
        handler->sliderFillColor = &Create("Fill").AddComponent<engine::Image>();
        auto& effects = Create("Effects").AddComponent<EventHookInvoker>();
        effects.Events.push_back({"HeartFaces", engine::Hook()});
        effects.Events.back().UEvent->AddListener([this] { heard.push_back("hearts"); });
        Create("Caller").AddComponent<UIFXCaller>().fxCaller = &effects;

        auto& chef = Create("Chef");
        chef.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
        // The chef stays at its default position, so an object moved to x = 0.8 has its centre
        // well inside the 1.5 radius, and one at x = 100 is far outside.
        chef.GetComponent<engine::SphereCollider>()->SetRadius(1.5f);
        auto& animator = chef.AddComponent<engine::Animator>();
        animator.states = {{"Droop"}, {"Bounce"}};
        auto& mesh = Create("Mesh", &chef);
        mesh.AddComponent<engine::SkinnedMeshRenderer>().sharedMaterials = {&skin};
        character = &chef.AddComponent<CharacterBehaviour>();
        character->characterStatus = &hungry;
        character->characterAnimator = &animator;
        // Only the parent is assigned. The character has to find the renderer below it and fill
        // characterMesh itself, which tint() relies on.
        character->characterMeshParent = &mesh;
        // The listeners go on before the first step. Added after it, they would miss the opening
        // "bad" with which every expected list here begins.
        character->onChangeToGood.AddListener([this] { heard.push_back("good"); });
        character->onChangeToBad.AddListener([this] { heard.push_back("bad"); });
        Step(2);
    }
    NegatingStatus* Status(const std::string& id, int priority) {
        // The vector holds pointers, so when it grows the statuses themselves stay where they are
        // and the raw pointers handed out remain valid for the whole test.
        auto& status = statuses.emplace_back(std::make_unique<NegatingStatus>());
        status->statusID = id;
        status->statusPriority = priority;
        return status.get();
    }
    // An object carrying a status, standing far away until moved.
    engine::SceneObject& Object(const std::string& name, NegatingStatus* status, int layer = 9) {
        auto& object = Create(name);
        object.SetLayer(layer);
        // The object is moved away before it gets its collider, so it cannot touch the chef's
        // sphere until a test calls MoveNear.
        object.transform().SetPosition({100, 0, 0});
        object.AddComponent<engine::BoxCollider>();
        object.AddComponent<ObjectBehaviour>().negatingStatus = status;
        return object;
    }
    void MoveNear(engine::SceneObject& object) {
        object.transform().SetPosition({0.8f, 0, 0});
        // The steps let the physics notice the contact and the character answer it before the
        // caller checks anything.
        Step(3);
    }
    void MoveAway(engine::SceneObject& object) {
        object.transform().SetPosition({100, 0, 0});
        Step(3);
    }
    glm::vec4 tint() { return character->characterMesh->material()->color; }
    std::string animation() { return character->characterAnimator->currentState(); }

    CharacterStatus hungry;
    engine::Material skin;
    std::vector<std::unique_ptr<NegatingStatus>> statuses;
    // Borrowed from statuses and assigned in SetUp, so they hold nothing usable before that has
    // run.
    NegatingStatus *pizza, *fruit, *trash, *radio;
    LevelWinHandler* handler = nullptr;
    CharacterBehaviour* character = nullptr;
    Strings heard;
};

TEST_F(CharacterTest, ACharacterWithNothingNearStartsUnsatisfied) {
    EXPECT_FALSE(character->satisfied());
    EXPECT_EQ(heard, Strings{"bad"});
    EXPECT_EQ(animation(), "Droop");
    EXPECT_EQ(tint(), hungry.tintOfStatus);
    EXPECT_TRUE(engine::Log::CapturedContains(
        "A character with the status Hungry has had his state change to Feeling bad",
        engine::LogLevel::Info));
    // A change of mood also raises the win handler's flag, which asks it to look at the characters
    // again.
    EXPECT_TRUE(handler->shouldUpdate);
}

TEST_F(CharacterTest, ACompatibleObjectSatisfiesAndLeavingUndoesIt) {
    auto& food = Object("Pizza", pizza);
    // The opening change to bad has already raised the flag. Without clearing it, the later check
    // would pass even if the pizza had caused nothing.
    handler->shouldUpdate = false;
    MoveNear(food);
    EXPECT_TRUE(character->satisfied());
    EXPECT_EQ(heard, (Strings{"bad", "good", "hearts"}));
    EXPECT_EQ(animation(), "Bounce");
    // White means no tint: the status colours the character only while it is unsatisfied.
    EXPECT_EQ(tint(), glm::vec4(1));
    EXPECT_TRUE(handler->shouldUpdate);
    EXPECT_EQ(character->currentStatusName, "Pizza");
    EXPECT_TRUE(engine::Log::CapturedContains("has had his state change to Satisfaction",
                                              engine::LogLevel::Info));
    EXPECT_EQ(skin.color, glm::vec4(1));  // the shared material is never tinted

    MoveAway(food);
    EXPECT_FALSE(character->satisfied());
    EXPECT_EQ(heard.back(), "bad");
    EXPECT_EQ(character->currentStatusName, "");
}

TEST_F(CharacterTest, ObjectsTheCharacterDoesNotReactToChangeNothing) {
    struct Case {
        const char* name;
        NegatingStatus* status;
        int layer;
    };
    // The radio is on the layer that works but in neither list, while the other two carry a
    // compatible status on layers the character ignores, so each case fails for one reason only.
    const Case cases[] = {
        {"InNeitherList", radio, 9}, {"WrongLayer", pizza, 8}, {"Layer31", pizza, 31}};
    for (const Case& c : cases) {
        auto& object = Object(c.name, c.status, c.layer);
        MoveNear(object);
        // Taking each object away again keeps the cases apart and also shows that its leaving
        // fires no hook.
        MoveAway(object);
    }
    EXPECT_EQ(heard, Strings{"bad"});
    EXPECT_FALSE(character->satisfied());
}

TEST_F(CharacterTest, PriorityDecidesAndTheDecidingStatusIdGuardsAgainstNoise) {
    auto& food = Object("Pizza", pizza);
    auto& twin = Object("Fruit", fruit);
    auto& bin = Object("Trash", trash);
    MoveNear(food);
    MoveNear(twin);  // same id, same priority: nothing changes
    EXPECT_EQ(heard, (Strings{"bad", "good", "hearts"}));
    // Three objects are now near with priorities 1, 1 and 4. The trash decides with 4, and since
    // it is incompatible the two pizzas no longer count.
    MoveNear(bin);  // higher priority, incompatible
    EXPECT_FALSE(character->satisfied());
    EXPECT_EQ(character->currentStatusName, "Trash");
    MoveAway(bin);
    EXPECT_TRUE(character->satisfied());
    MoveAway(food);  // the twin, with the same id, keeps deciding: nothing fires
    EXPECT_TRUE(character->satisfied());
    // The first three entries come from the pizza arriving, "bad" from the trash arriving, and the
    // last "good" and "hearts" from the trash leaving. The twin's arrival and the pizza's
    // departure add nothing.
    EXPECT_EQ(heard, (Strings{"bad", "good", "hearts", "bad", "good", "hearts"}));
    MoveAway(twin);  // the last one leaving
    EXPECT_EQ(heard.back(), "bad");
}

TEST_F(CharacterTest, RelocationForgetsFreezesAndCollectsAgainAfterTheDelay) {
    // A grid point under the character so that it can be relocated onto it.
    auto& gridObject = Create("Grid");
    gridObject.AddComponent<com::bramvik::tools::GridSystem::Grid>().gridId = "g";
    auto& pointObject = Create("Point", &gridObject);
    auto& point = pointObject.AddComponent<com::bramvik::tools::GridSystem::GridPoint>();
    point.gridId = "g";
    auto& drag =
        character->gameObject().AddComponent<com::bramvik::tools::GridSystem::GridObject>();
    drag.gridId = "g";
    // The grid, the point and the dragged object share the id "g", and the point is the place the
    // character is centred on.
    drag.centerOnStart = &point;
    auto& food = Object("Pizza", pizza);
    MoveNear(food);
    ASSERT_TRUE(character->satisfied());

    character->RelocateNow(&drag);
    // No step lies between the call and this check, so RelocateNow itself must drop the
    // satisfaction instead of leaving it to the next update.
    EXPECT_FALSE(character->satisfied());  // at once
    EXPECT_TRUE(character->frozen());
    Step(1);
    EXPECT_FALSE(character->satisfied());  // still frozen
    // At 60 steps a second, one step is about 0.017 s and still inside the delay, while four are
    // about 0.067 s and beyond it. The pizza never moved, so the character must have collected it
    // anew.
    Step(3);                               // past the 0.05 s delay
    EXPECT_TRUE(character->satisfied());
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
