// The random level's people and things as the player sees them: each person keeps a look of
// their own (hair, its colour, skin, trousers) in every layout, no two alike, and each
// movable kind drags a ghost of its own model; their needs' emoji and labels face the camera.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/scenes/SceneManager.h"
#include "game/RegisterGame.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "tests/testkit/SceneTest.h"

namespace {

using com::bramvik::tools::GridSystem::GridObject;

// hair model, hair colour, skin, trousers
using Look = std::tuple<std::string, std::string, std::string, std::string>;

const engine::MeshRenderer* MeshAt(const engine::Transform& root,
                                   const std::vector<const char*>& path) {
    const engine::Transform* at = &root;
    for (const char* name : path)
        if (!(at = at->Find(name))) return nullptr;
    return at->gameObject().GetComponent<engine::MeshRenderer>();
}

std::string MaterialOf(const engine::MeshRenderer* mesh) {
    if (!mesh || mesh->sharedMaterials.empty() || !mesh->sharedMaterials.front()) return "";
    return mesh->sharedMaterials.front()->resourcePath;
}

std::string ModelOf(const engine::MeshRenderer* mesh) {
    return mesh && mesh->model ? mesh->model->resourcePath : "";
}

class RandomLevelLookTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        engine::SceneManager::LoadNow("Level_X", engine::LoadSceneMode::Single);
    }

    // Every grid object of the level, in every layout (the randomizer shows only one).
    static std::vector<GridObject*> Movers() {
        return engine::Component::FindObjectsOfType<GridObject>(true);
    }
};

TEST_F(RandomLevelLookTest, EachPersonKeepsALookOfTheirOwnInEveryLayout) {
    std::map<std::string, std::set<Look>> looks;  // by name
    int people = 0;
    for (GridObject* mover : Movers()) {
        if (mover->gridId != "characters") continue;
        const engine::Transform& root = mover->transform();
        const engine::MeshRenderer* hair = MeshAt(root, {"Body", "Figure", "Head", "Hair"});
        ASSERT_NE(hair, nullptr) << mover->gameObject().name;
        looks[mover->gameObject().name].insert(
            {ModelOf(hair), MaterialOf(hair),
             MaterialOf(MeshAt(root, {"Body", "Figure", "Head", "Skull"})),
             MaterialOf(MeshAt(root, {"Body", "Figure", "Legs"}))});
        ++people;
    }
    ASSERT_GE(looks.size(), 4u) << "the level's people, by name";
    EXPECT_GT(people, static_cast<int>(looks.size())) << "people appear in more than one layout";
    std::map<std::pair<std::string, std::string>, std::string> hairs;
    std::set<std::string> skins;
    for (const auto& [name, seen] : looks) {
        ASSERT_EQ(seen.size(), 1u) << name << " looks different from one layout to another";
        const auto& [model, hairColour, skin, trousers] = *seen.begin();
        EXPECT_FALSE(model.empty() || hairColour.empty() || skin.empty() || trousers.empty())
            << name;
        // Told apart by what the need's tint leaves alone: no two share a haircut and colour.
        const auto [other, fresh] = hairs.emplace(std::pair{model, hairColour}, name);
        EXPECT_TRUE(fresh) << name << " and " << other->second << " wear the same hair, " << model
                           << " in " << hairColour;
        skins.insert(skin);
    }
    EXPECT_GE(skins.size(), 3u) << "the people have more than one skin between them";
}

TEST_F(RandomLevelLookTest, EachMovableKindDragsAGhostOfItsOwnModel) {
    std::set<std::string> kinds;
    for (GridObject* mover : Movers()) {
        if (mover->gridId != "objects") continue;
        const std::string model = ModelOf(MeshAt(mover->transform(), {"Model", "Mesh"}));
        ASSERT_FALSE(model.empty()) << mover->gameObject().name;
        if (!kinds.insert(model).second) continue;
        engine::SceneObject* ghost = engine::Instantiate(mover->draggingPhantomTemplate);
        ASSERT_NE(ghost, nullptr) << mover->draggingPhantomTemplate;
        std::set<std::string> drawn;
        for (const auto* mesh : ghost->GetComponentsInChildren<engine::MeshRenderer>(true))
            drawn.insert(ModelOf(mesh));
        EXPECT_EQ(drawn, std::set<std::string>{model})
            << mover->gameObject().name << " drags " << mover->draggingPhantomTemplate;
        engine::World::Get().DestroyImmediate(*ghost);
    }
    EXPECT_GE(kinds.size(), 5u) << "the level's movable kinds";
}

TEST_F(RandomLevelLookTest, EachPersonsNeedAndLabelFaceTheCamera) {
    // The game scene's camera, where the level's framing puts it.
    engine::SceneObject& lens = Create("Main Camera");
    lens.tag = "MainCamera";
    lens.AddComponent<engine::Camera>();
    const glm::vec3 eye{0, 60, -34.64f};
    lens.transform().SetPosition(eye);
    lens.transform().SetEulerAngles({60, 0, 0});
    Step(3);
    int seen = 0;
    for (GridObject* mover : Movers()) {
        if (mover->gridId != "characters" || !mover->gameObject().activeInHierarchy()) continue;
        for (const char* sign : {"Emoji", "Label"}) {
            const engine::Transform* at = mover->transform().Find("Body")->Find(sign);
            ASSERT_NE(at, nullptr) << sign;
            // A picture's face looks out along its forward axis.
            const float facing = glm::dot(at->forward(), glm::normalize(eye - at->position()));
            EXPECT_GT(facing, 0.99f) << mover->gameObject().name << "'s " << sign;
            ++seen;
        }
    }
    EXPECT_GE(seen, 8) << "the layout shown has its people";
}

}  // namespace
