// The random level's set-up on small fixtures built in code: layouts under their parents,
// characters (behaviour on a child, grid object on the root) on a characters' grid,
// objects on an objects' grid, each grid with the point list saved with the scene, and a
// camera rig with the stare target tagged "CST". Everything is made in one batch, as a
// scene load makes it, so the randomizer's creation order is in play.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/Screen.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/FollowBody.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/CharacterStatus.h"
#include "game/GameLogic/GameVariables.h"
#include "game/GameLogic/LevelXRandomizer.h"
#include "game/GameLogic/NegatingStatus.h"
#include "game/GameLogic/ObjectBehaviour.h"
#include "game/GameLogic/RoomsInfo.h"
#include "game/GameLogic/ToggleableGroup.h"
#include "game/RegisterGame.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "tests/testkit/SceneTest.h"

namespace {

using com::bramvik::tools::GridSystem::Grid;
using com::bramvik::tools::GridSystem::GridObject;
using com::bramvik::tools::GridSystem::GridPoint;
using engine::SceneObject;

// Builds small levels in code, lets the randomizer set them up as they wake, and checks which
// layout stays on, who is switched off, which points are handed out and where the camera looks. A
// test describes each layout in a plan, Build turns the plans into objects and wakes them
// together, and the returned pointers let the test read the outcome. By the time Build returns the
// random choices have been made, so the seed must be set before it. Tests that build more than
// once call Fresh first, which clears the world and seeds the engine. The statuses and room assets
// belong to the fixture because the built components point at them.
struct LayoutPlan {
    int characters = 2;
    std::vector<NegatingStatus*> objects;
    int characterPoints = 4;
    int objectPoints = 4;
    int savedCharacterPoints = -1;  // how many of the points the saved list names; -1: all
};

// The vectors run parallel, with one entry for each layout in the order of the plans. The pointers
// do not own the objects and are good only until the next reset.
struct Built {
    std::vector<SceneObject*> parents;
    std::vector<std::vector<GridObject*>> characters;  // per layout
    std::vector<std::vector<GridObject*>> objects;
    std::vector<Grid*> characterGrids;
};

class LevelXRandomizerTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        engine::Resources::SetAssetsRoot(MOODGRID_TEST_SCENES_DIR "/random");
        // Comes after the assets root is set; without the default settings there is no point in
        // running the test.
        ASSERT_NE(GameVariables::Default(), nullptr);
        pizza.statusID = "pizza";
        heater.statusID = "heater";
        fan.statusID = "fan";
        // These links decide every expected result below: pizza serves hungry, heater serves cold,
        // and fan spoils hungry. To a lone hungry character the heater is neither helpful nor
        // harmful.
        hungry.compatibleStatuses = {&pizza};
        hungry.incompatibleStatuses = {&fan};
        cold.compatibleStatuses = {&heater};
    }

    Grid& MakeGrid(const std::string& id, SceneObject& parent, int points, int saved,
                   glm::vec3 origin) {
        SceneObject& object = Create(id + " grid", &parent);
        Grid& grid = object.AddComponent<Grid>();
        grid.gridId = id;
        for (int i = 0; i < points; ++i) {
            SceneObject& point = Create("P" + std::to_string(i), &object);
            // The points stand two units apart along x, so the third one lies 4 units from the
            // origin.
            point.transform().SetLocalPosition(origin + glm::vec3(2.0f * i, 0, 0));
            point.AddComponent<GridPoint>().gridId = id;
            // Points beyond the saved count still exist as children of the grid but are missing
            // from its list, as when a scene was saved before they were added. A negative count
            // lists them all.
            if (saved < 0 || i < saved)
                grid.gridPoints.emplace_back(point.GetComponent<GridPoint>());
        }
        return grid;
    }

    GridObject& MakeItem(const std::string& name, SceneObject& parent, const std::string& gridId,
                         GridPoint* start, bool character, NegatingStatus* status) {
        SceneObject& root = Create(name, &parent);
        GridObject& gridObject = root.AddComponent<GridObject>();
        gridObject.gridId = gridId;
        gridObject.centerOnStart = start;
        // The behaviour sits one level below the grid object, so whoever has the one must search
        // up or down the hierarchy for the other. The status is used for objects only.
        SceneObject& behaviour = Create(character ? "Mood" : "Thing", &root);
        if (character)
            behaviour.AddComponent<CharacterBehaviour>();
        else
            behaviour.AddComponent<ObjectBehaviour>().negatingStatus = status;
        return gridObject;
    }

    // Builds the layouts and the randomizer in one batch and wakes them as a load does.
    Built Build(const std::vector<LayoutPlan>& layouts, int disabledLimit,
                std::vector<CharacterStatus*> statuses) {
        Built built;
        // The camera rig stands in the game scene, loaded before the level.
        SceneObject& camera = Create("Main Camera");
        camera.AddComponent<engine::CameraBrain>();
        SceneObject& vcam = Create("VCam");
        vcam.AddComponent<engine::VirtualCamera>();
        vcam.AddComponent<engine::FollowBody>();
        Create("Stare").tag = "CST";
        engine::World& world = engine::World::Get();
        // From here until EndBatch nothing wakes, so components can be added first and filled in
        // afterwards. The camera rig above is made outside the batch and is already awake when the
        // randomizer looks for it.
        world.BeginBatch();
        std::vector<SceneObject*> roots;
        // Frees the room assets of an earlier build, so the randomizer that pointed at them must
        // be gone by now.
        rooms.clear();
        SceneObject& levelRoot = Create("Level");
        for (std::size_t l = 0; l < layouts.size(); ++l) {
            const LayoutPlan& plan = layouts[l];
            SceneObject& parent = Create("Layout " + std::to_string(l), &levelRoot);
            built.parents.push_back(&parent);
            Grid& characterGrid = MakeGrid("chars", parent, plan.characterPoints,
                                           plan.savedCharacterPoints, glm::vec3(0, 0, 0));
            MakeGrid("objs", parent, plan.objectPoints, -1, glm::vec3(0, 0, 2));
            built.characterGrids.push_back(&characterGrid);
            built.characters.emplace_back();
            built.objects.emplace_back();
            // All characters start on the same first saved point, so if they stand on different
            // points later, the randomizer must have drawn them. With an empty saved list they
            // start with none.
            for (int c = 0; c < plan.characters; ++c)
                built.characters.back().push_back(&MakeItem(
                    "Character " + std::to_string(c), parent, "chars",
                    characterGrid.gridPoints.empty() ? nullptr : characterGrid.gridPoints[0].get(),
                    true, nullptr));
            for (std::size_t o = 0; o < plan.objects.size(); ++o)
                built.objects.back().push_back(&MakeItem("Object " + std::to_string(o), parent,
                                                         "objs", nullptr, false, plan.objects[o]));
            auto info = std::make_unique<RoomsInfo>();
            // The room's numbers carry the layout's index: layout 2 gets position (2, 1, 2) and
            // camera offset (0, 10, -2). The camera alone then tells which layout was used.
            info->roomsInScene.push_back({"room" + std::to_string(l),
                                          glm::vec3(static_cast<float>(l), 1, 2), 8,
                                          glm::vec3(0, 10, -static_cast<float>(l))});
            // Each asset has its own allocation, so the addresses handed to the randomizer stay
            // valid however the vector grows.
            rooms.push_back(std::move(info));
        }
        // The randomizer comes last in the hierarchy: its creation order still puts it first.
        LevelXRandomizer& randomizer =
            Create("Randomizer", &levelRoot).AddComponent<LevelXRandomizer>();
        for (std::size_t l = 0; l < layouts.size(); ++l)
            randomizer.levelParents.push_back({built.parents[l], rooms[l].get()});
        // The statuses and the limit have to be in place before EndBatch, because the randomizer
        // uses them as it wakes.
        randomizer.statuses = std::move(statuses);
        randomizer.disabledCharactersLimit = disabledLimit;
        roots.push_back(&levelRoot);
        // Wakes everything under the level root in creation order; when this returns, the level
        // has been set up.
        world.EndBatch(roots);
        return built;
    }

    // Looks the component up again on each call, so it finds the current one after a reset. One
    // must exist, as the result is dereferenced unchecked.
    static LevelXRandomizer& randomizer() {
        return *engine::Component::FindObjectOfType<LevelXRandomizer>();
    }
    // Gives the index only if exactly one layout is on; none or several both give -1, so one check
    // covers both failures.
    static int ActiveLayout(const Built& built) {
        int active = -1, count = 0;
        for (std::size_t l = 0; l < built.parents.size(); ++l)
            if (built.parents[l]->activeSelf()) {
                active = static_cast<int>(l);
                count++;
            }
        return count == 1 ? active : -1;
    }
    void Fresh(std::uint64_t seed) {
        testkit::ResetEverything();
        engine::Resources::SetAssetsRoot(MOODGRID_TEST_SCENES_DIR "/random");
        // Seeded last, so that nothing in the reset can move the random sequence on.
        engine::Random::Seed(seed);
    }

    // Held by the fixture and not by the scene, so they survive Fresh and can be shared by all
    // builds of a test.
    NegatingStatus pizza, heater, fan;
    CharacterStatus hungry, cold;
    std::vector<std::unique_ptr<RoomsInfo>> rooms;
};

TEST_F(LevelXRandomizerTest, OneLayoutOfThreeStaysOnAndTheCameraLooksAtItsFirstRoom) {
    std::set<int> kept;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        Fresh(seed);
        // Three plans with default values: two characters and four points of each kind in every
        // layout.
        const Built built = Build({{}, {}, {}}, 0, {&hungry});
        const int active = ActiveLayout(built);
        ASSERT_GE(active, 0) << "seed " << seed;
        kept.insert(active);
        // What was switched off never woke.
        for (std::size_t l = 0; l < built.parents.size(); ++l)
            for (GridObject* character : built.characters[l])
                EXPECT_EQ(character->awoken(), static_cast<int>(l) == active);
        engine::SceneObject* stare = engine::World::Get().FindWithTag("CST");
        // The kept layout's index is the room's x, so the target must have moved to the room of
        // that very layout.
        EXPECT_EQ(stare->transform().localPosition(), glm::vec3(active, 1, 2));
        auto* vcam = engine::Component::FindObjectOfType<engine::VirtualCamera>();
        EXPECT_EQ(vcam->Follow.get(), &stare->transform());
        EXPECT_EQ(vcam->GetBody()->followOffset, glm::vec3(0, 10, -active));
    }
    // With equal chances, 30 seeds would miss one of the three layouts about once in 60,000 tries;
    // the seeds are fixed, so the result repeats.
    EXPECT_EQ(kept, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(LevelXRandomizerTest, ZoomFollowsTheAspectRatioUpToTheCap) {
    struct Case {
        int width, height;
        float reference, roomZoom, maximum, expected;
    };
    // A 1080 x 2400 screen has an aspect of 0.45. The room's zoom is scaled by reference over
    // aspect, 8 * 0.5 / 0.45 = 8.89, which fits under a cap of 10 but is cut to 8 by a cap of 8.
    const Case cases[] = {
        {1080, 2400, 0.5f, 8, 10, 8 * 0.5f / 0.45f},
        {1080, 2400, 0.5f, 8, 8, 8},
        {1080, 2160, 0.5f, 8, 10, 8},  // the reference aspect: the room's own zoom
    };
    Build({{}}, 0, {&hungry});
    GameVariables settings;
    // Swapped in after the build, so the cases can change the settings without touching the shared
    // defaults.
    randomizer().gameVariables = &settings;
    auto& vcam = *engine::Component::FindObjectOfType<engine::VirtualCamera>();
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.width, c.height);
        settings.aspectRatioReference = c.reference;
        settings.maximumZoom = c.maximum;
        RoomsInfo::Room room;
        room.roomZoom = c.roomZoom;
        randomizer().SetCameraZoom(room, vcam);
        EXPECT_NEAR(vcam.lens.orthographicSize, c.expected, 1e-4) << c.width << "x" << c.height;
    }
    // The bare formula, before any cap is applied.
    EXPECT_NEAR(LevelXRandomizer::CalculateZoomSize(8, 0.45f, 0.5f), 8.8889f, 1e-3);
}

TEST_F(LevelXRandomizerTest, SwitchOffDrawsLeaveAtMostTheLimitOffAndOffCharactersStillTakeAPoint) {
    for (int limit : {0, 2}) {
        std::set<int> offCounts;
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            Fresh(seed);
            // Four characters on exactly four points: each point must be used once, so a shared or
            // skipped one shows up in the count of distinct points.
            const Built built = Build({{4, {}, 4, 2}}, limit, {&hungry, &cold});
            int off = 0;
            std::set<const GridPoint*> taken;
            for (GridObject* character : built.characters[0]) {
                if (!character->gameObject().activeSelf()) off++;
                // Checked for characters that are off as well, since they take a point before or
                // despite being switched off.
                ASSERT_NE(character->centerOnStart.get(), nullptr) << "seed " << seed;
                taken.insert(character->centerOnStart.get());
            }
            EXPECT_EQ(taken.size(), 4u) << "no two characters share a point";
            // The randomizer's own list must hold the survivors only, as the needs are drawn from
            // it.
            EXPECT_EQ(randomizer().characterBehaviours.size(), static_cast<std::size_t>(4 - off));
            // The survivors have drawn needs; the others were given none.
            for (GridObject* character : built.characters[0]) {
                // The true makes the search include inactive objects; without it the behaviour of
                // a switched-off character would not be found.
                auto* mood =
                    character->gameObject().GetComponentInChildren<CharacterBehaviour>(true);
                EXPECT_EQ(mood->characterStatus != nullptr, character->gameObject().activeSelf());
            }
            offCounts.insert(off);
        }
        // A limit of 2 is an upper bound and not a target: over the 40 seeds none, one and two all
        // occur, and three never does.
        if (limit == 0)
            EXPECT_EQ(offCounts, (std::set<int>{0}));
        else
            EXPECT_EQ(offCounts, (std::set<int>{0, 1, 2}));
    }
}

TEST_F(LevelXRandomizerTest, ObjectsNoSurvivingNeedCanUseAreSwitchedOff) {
    // One hungry character: the pizza is needed; the fan spoils hunger and the heater is
    // irrelevant, so both go, and still take a point each.
    const Built built = Build({{1, {&pizza, &fan, &heater}, 4, 6}}, 0, {&hungry});
    const std::vector<GridObject*>& objects = built.objects[0];
    EXPECT_TRUE(objects[0]->gameObject().activeSelf());
    EXPECT_FALSE(objects[1]->gameObject().activeSelf());
    EXPECT_FALSE(objects[2]->gameObject().activeSelf());
    std::set<const GridPoint*> taken;
    for (GridObject* object : objects) {
        ASSERT_NE(object->centerOnStart.get(), nullptr);
        // Objects draw from their own grid's points and never from the characters' ones.
        EXPECT_EQ(object->centerOnStart->gridId, "objs");
        taken.insert(object->centerOnStart.get());
    }
    EXPECT_EQ(taken.size(), 3u);
    // The question can still be asked after the set-up, and its answer agrees with what was
    // switched on and off.
    EXPECT_TRUE(randomizer().DoWeNeedThisObject(objects[0]->gameObject()));
    EXPECT_FALSE(randomizer().DoWeNeedThisObject(objects[1]->gameObject()));
}

TEST_F(LevelXRandomizerTest, PointsComeFromTheSavedListUntilTheGridGathersItsOwn) {
    // Six points, of which the saved list names the first three: three characters get
    // exactly those; at its own start the grid gathers all six.
    const Built built = Build({{3, {}, 6, 6, 3}}, 0, {&hungry});
    std::set<std::string> names;
    for (GridObject* character : built.characters[0])
        names.insert(character->centerOnStart->gameObject().name);
    EXPECT_EQ(names, (std::set<std::string>{"P0", "P1", "P2"}));
    // Each draw takes its point out of the list, so three characters use up the three saved
    // points. That is also what keeps two characters off the same point.
    EXPECT_EQ(randomizer().availableCharacterPoints.size(), 0u);
    // The grid starts in this frame. Had it gathered its points before the randomizer drew, P3 to
    // P5 could have been handed out too.
    Step();
    EXPECT_EQ(built.characterGrids[0]->points().size(), 6u);
    // Each character stands on its drawn point.
    for (GridObject* character : built.characters[0])
        EXPECT_EQ(character->currentPoint().get(), character->centerOnStart.get());
}

TEST_F(LevelXRandomizerTest, WithoutASavedListNoPointIsDrawnAndCharactersKeepTheirPlaces) {
    // The last 0 empties the saved list while the four points still exist, so Build gives no
    // starting point and the randomizer has nothing to draw from.
    const Built built = Build({{2, {}, 4, 4, 0}}, 0, {&hungry});
    for (GridObject* character : built.characters[0])
        EXPECT_EQ(character->centerOnStart.get(), nullptr);
}

TEST_F(LevelXRandomizerTest, TheSameSeedSetsTheSameLevelUp) {
    // Writes the outcome as text so that two runs can be compared at once: the layout's index,
    // then for each item its point's name, or a dash for none, and + for on or x for off, as in "0
    // P2+ P1x".
    auto setUp = [&](std::uint64_t seed) {
        Fresh(seed);
        const Built built =
            Build({{4, {&pizza, &heater, &fan}, 6, 6}, {2, {&pizza}, 4, 4}}, 2, {&hungry, &cold});
        std::string text = std::to_string(ActiveLayout(built));
        for (const auto& layout : built.characters)
            for (GridObject* item : layout)
                text += " " + (item->centerOnStart ? item->centerOnStart->gameObject().name : "-") +
                        (item->gameObject().activeSelf() ? "+" : "x");
        for (const auto& layout : built.objects)
            for (GridObject* item : layout)
                text += " " + (item->centerOnStart ? item->centerOnStart->gameObject().name : "-") +
                        (item->gameObject().activeSelf() ? "+" : "x");
        return text;
    };
    // Fresh clears the world in between, so the second run can match the first only through the
    // seed.
    EXPECT_EQ(setUp(7), setUp(7));
    std::set<std::string> different;
    for (std::uint64_t seed = 1; seed <= 10; ++seed)
        different.insert(setUp(seed));
    // Two seeds may happen to give the same level, so more than half of the ten being different is
    // enough.
    EXPECT_GT(different.size(), 5u);
}

TEST_F(LevelXRandomizerTest, AGroupOfOneVariantAlwaysShowsIt) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        Fresh(seed);
        SceneObject& only = Create("Only");
        // Switched off beforehand, so the check passes only if the group really turns its one
        // variant on.
        only.SetActive(false);
        ToggleableGroup& group = Create("Group").AddComponent<ToggleableGroup>();
        group.gameObjects = {&only};
        group.ToggleRandom();
        EXPECT_TRUE(only.activeSelf());
    }
    std::set<int> shown;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Fresh(seed);
        std::vector<engine::Ref<SceneObject>> variants;
        // All three start out on, so a count of one below proves that the other two were switched
        // off.
        for (int i = 0; i < 3; ++i)
            variants.emplace_back(&Create("V" + std::to_string(i)));
        ToggleableGroup::ToggleOneRandom(variants);
        int on = 0;
        for (int i = 0; i < 3; ++i)
            if (variants[i]->activeSelf()) {
                on++;
                shown.insert(i);
            }
        EXPECT_EQ(on, 1);
    }
    // Every variant, the last included, turns up over the 20 seeds.
    EXPECT_EQ(shown, (std::set<int>{0, 1, 2}));
}

}  // namespace
