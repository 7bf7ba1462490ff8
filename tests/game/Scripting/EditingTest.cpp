// The scripting helpers and the grid while a level is edited: the edit-time steps run on
// every editor update, play components stay asleep, and play from edit mode and back
// restores what was edited.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scenes/EditMode.h"
#include "game/RegisterGame.h"
#include "game/Utils/BillboardSprite.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "game/Utils/LockTransformAxis.h"
#include "game/Utils/SceneObjectAttacher.h"
#include "game/Utils/SimpleSceneObjectGrid.h"
#include "game/Utils/StartEvent.h"
#include "tests/testkit/Near.h"
#include "tests/testkit/SceneTest.h"

using com::bramvik::tools::GridSystem::Grid;
using com::bramvik::tools::GridSystem::GridPoint;
using engine::EditMode;
using testkit::Near;

namespace {

// Runs the edit-time behaviour of the grid and the transform helpers against one small level. The
// fixture switches the world to editing before a test creates its objects; each test then builds
// the level through EditedLevel::Make, which hands back pointers to the edited objects, and drives
// it with EditMode::Update. The first test compares what successive updates change with what stays
// asleep. The second goes through EditMode::Play and EditMode::Stop, then reads the same pointers
// again to see that changes to the played copy did not reach them.
class EditingTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        engine::World::Get().SetEditing(true);
    }
};

// A small level being edited: a grid with two points, a locked and an attached object, a
// row of decor, a billboard, and a start hook that would count.
struct EditedLevel {
    Grid* grid;
    // Plain pointers to objects created through the world; nothing in this struct frees them.
    engine::SceneObject* points[2];
    engine::SceneObject* locked;
    engine::SceneObject* attached;
    engine::SceneObject* row;
    engine::SceneObject* label;
    int* started;

    // The start hook's listener captures the counter by reference, so the caller's int must
    // outlive the level and any play session made from it.
    static EditedLevel Make(int& started) {
        EditedLevel level{};
        auto& gridObject = engine::World::Get().CreateObject("Grid");
        level.grid = &gridObject.AddComponent<Grid>();
        level.grid->gridId = "level";
        for (int i = 0; i < 2; ++i) {
            level.points[i] =
                &engine::World::Get().CreateObject("GridPoint", &gridObject.transform());
            // The id equals the grid's own, which is how the tests tie a point to its grid.
            level.points[i]->AddComponent<GridPoint>().gridId = "level";
            // The points sit at x = 0 and x = 1, so an object attached to the second one must end
            // up at (1, 0, 0).
            level.points[i]->transform().SetLocalPosition({float(i), 0, 0});
        }
        level.locked = &engine::World::Get().CreateObject("Locked");
        level.locked->transform().SetPosition({1, 2, 3});
        // Only y is locked: (1, 2, 3) becomes (1, 0, 3) on an update, while x and z show that the
        // other axes are left alone.
        level.locked->AddComponent<LockTransformAxis>().PositionY = true;
        level.attached = &engine::World::Get().CreateObject("Attached");
        level.attached->AddComponent<SceneObjectAttacher>().parent = &level.points[1]->transform();
        level.row = &engine::World::Get().CreateObject("Row");
        for (int i = 0; i < 3; ++i)
            engine::World::Get().CreateObject("Chair", &level.row->transform());
        // Only the direction is set, so the expected positions rest on the component's defaults
        // for alignment and spacing.
        level.row->AddComponent<SimpleSceneObjectGrid>().direction =
            SimpleSceneObjectGrid::GridDirection::Red;
        auto& camera = engine::World::Get().CreateObject("Camera");
        // The billboard looks for its camera by this tag once it is awake, so a null camera in
        // edit mode means the billboard slept, not that there was nothing to find.
        camera.tag = "MainCamera";
        camera.AddComponent<engine::Camera>();
        camera.transform().SetPosition({0, 10, -10});
        level.label = &engine::World::Get().CreateObject("Label");
        level.label->AddComponent<BillboardSprite>();
        level.started = &started;
        auto& starter = engine::World::Get().CreateObject("Starter").AddComponent<StartEvent>();
        starter.Event.emplace().AddListener([&started] { started++; });
        return level;
    }
};

TEST_F(EditingTest, EditTimeStepsRunOnEveryEditorUpdateAndPlayComponentsSleep) {
    int started = 0;
    EditedLevel level = EditedLevel::Make(started);
    EditMode::Update();

    ASSERT_EQ(level.grid->gridPoints.size(), 2u);
    EXPECT_EQ(level.points[0]->name, "Point 0");
    EXPECT_EQ(level.points[1]->name, "Point 1");
    EXPECT_TRUE(Near(level.locked->transform().position(), {1, 0, 3}));
    // The second point's world position, reached in a single update.
    EXPECT_TRUE(Near(level.attached->transform().position(), {1, 0, 0}));
    EXPECT_EQ(level.row->name, "Object [Red Grid]");
    // Three chairs centred at spacing 1 stand at x = -1, 0 and 1, so the last is at 1.
    EXPECT_TRUE(Near(level.row->transform().GetChild(2)->localPosition(), {1, 0, 0}));
    // Asleep: no start hook, no camera found, no facing.
    EXPECT_EQ(started, 0);
    EXPECT_EQ(level.label->GetComponent<BillboardSprite>()->mainCamera.get(), nullptr);
    EXPECT_TRUE(Near(level.label->transform().forward(), {0, 0, 1}));

    // The next update follows what the designer changed.
    level.points[1]->transform().SetLocalPosition({4, 0, 0});
    level.locked->transform().SetPosition({5, 6, 7});
    engine::World::Get().CreateObject("Chair", &level.row->transform());
    EditMode::Update();
    EXPECT_TRUE(Near(level.attached->transform().position(), {4, 0, 0}));
    EXPECT_TRUE(Near(level.locked->transform().position(), {5, 0, 7}));
    // With a fourth chair the row shifts by 4 / 2 = 2 units, so the first chair moves from -1 to
    // -2.
    EXPECT_TRUE(Near(level.row->transform().GetChild(0)->localPosition(), {-2, 0, 0}));

    // The grid gathers again when its own transform changes, and only then.
    auto& added = engine::World::Get().CreateObject("GridPoint", &level.grid->transform());
    added.AddComponent<GridPoint>().gridId = "level";
    EditMode::Update();
    // A new child with a matching id is not enough to trigger a gather: the count stays at 2 until
    // the grid itself moves.
    EXPECT_EQ(level.grid->gridPoints.size(), 2u);
    level.grid->transform().SetPosition({0, 0, 1});
    EditMode::Update();
    EXPECT_EQ(level.grid->gridPoints.size(), 3u);
    EXPECT_EQ(added.name, "Point 2");
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(EditingTest, PlayFromEditModeAndBackRestoresTheEditedLevel) {
    int started = 0;
    EditedLevel level = EditedLevel::Make(started);
    EditMode::Update();
    // Taken after an update, so the lock has already been applied and this is (1, 0, 3).
    const glm::vec3 lockedAt = level.locked->transform().position();
    // Keeps the lock out of play, so it has no part in what happens between Play and Stop.
    level.locked->GetComponent<LockTransformAxis>()->WorkInPlayMode = false;

    EditMode::Play();
    Step(3);
    // One count after three frames shows that the hook fires once, not on each frame.
    EXPECT_EQ(started, 1) << "the copy's start hook points at the same listener";
    auto* playedLabel = engine::Component::FindObjectOfType<BillboardSprite>();
    ASSERT_NE(playedLabel, nullptr);
    EXPECT_NE(playedLabel->mainCamera.get(), nullptr) << "the copy plays";
    // Play moves things about, and the grid gathers its points at its start.
    auto* playedGrid = engine::Component::FindObjectOfType<Grid>();
    ASSERT_NE(playedGrid, nullptr);
    // The search must return the copy; if it returned the edited grid, the move below would alter
    // the level that Stop is checked against.
    EXPECT_NE(playedGrid, level.grid);
    playedGrid->transform().SetPosition({9, 9, 9});
    Step();

    EditMode::Stop();
    EXPECT_TRUE(Near(level.grid->transform().position(), {0, 0, 0}));
    EXPECT_EQ(level.grid->gridPoints.size(), 2u);
    // The gathered entries must still refer to the edited points and not to those of the played
    // copy.
    EXPECT_EQ(level.grid->gridPoints[0].get(), level.points[0]->GetComponent<GridPoint>());
    EXPECT_TRUE(Near(level.locked->transform().position(), lockedAt));
    EXPECT_TRUE(Near(level.label->transform().forward(), {0, 0, 1}));
    EXPECT_EQ(level.label->GetComponent<BillboardSprite>()->mainCamera.get(), nullptr);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
