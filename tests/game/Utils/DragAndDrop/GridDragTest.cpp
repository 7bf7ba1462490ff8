// Drags on a small fixture level, by scripted input only, reading what the scene holds.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/data/MethodRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scenes/SceneManager.h"
#include "game/RegisterGame.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "game/Utils/InputManager.h"
#include "tests/testkit/SceneTest.h"
#include "tests/testkit/ScriptedPointer.h"

using com::bramvik::tools::GridSystem::Grid;
using com::bramvik::tools::GridSystem::GridObject;
using com::bramvik::tools::GridSystem::GridPoint;
using testkit::ScriptedPointer;
using Strings = std::vector<std::string>;

namespace {

// Hears the grid object's hooks, noting the point the object stood on at that moment.
class HookRecorder : public engine::Component {
  public:
    engine::Ref<GridObject> watched;
    Strings heard;
    void Heard(const std::string& what) {
        GridPoint* point = watched->currentPoint().get();
        heard.push_back(what + "@" + (point ? point->name() : "none"));
    }
};

class GridDragTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        engine::TypeRegistry::RegisterComponent<HookRecorder>("HookRecorder")
            .Field("watched", &HookRecorder::watched);
        engine::MethodRegistry::Add<HookRecorder, const std::string&>("HookRecorder", "Heard",
                                                                      &HookRecorder::Heard);
        engine::Resources::SetAssetsRoot(MOODGRID_TEST_SCENES_DIR "/grid");
        engine::SceneManager::LoadNow("GridFixture", engine::LoadSceneMode::Single);
        Step(2);  // start-up: points gathered, objects centred
        InputManager::SetActive(true);
        ASSERT_EQ(Errors(), 0u);
    }
    static engine::SceneObject& Root(const std::string& name) {
        for (auto* root : engine::SceneManager::GetActiveScene()->roots())
            if (root->gameObject().name == name) return root->gameObject();
        throw std::runtime_error("no " + name);
    }
    GridObject& mover() { return *Root("Mover").GetComponent<GridObject>(); }
    Grid& grid() { return *Root("Grid").GetComponent<Grid>(); }
    GridPoint& Point(const std::string& name) {
        for (GridPoint* point : grid().points())
            if (point->name() == name) return *point;
        throw std::runtime_error("no point " + name);
    }
    Strings& heard() { return Root("Recorder").GetComponent<HookRecorder>()->heard; }
    glm::vec3 moverAt() { return mover().transform().position(); }
};

TEST_F(GridDragTest, PointsAreGatheredAndNamedByTheirPlaceAmongAllPoints) {
    Strings names;
    for (GridPoint* point : grid().points())
        names.push_back(point->name());
    EXPECT_EQ(names, (Strings{"Point 0", "Point 1", "Point 2", "Point 4", "Point 5"}));
    EXPECT_EQ(grid().transform().Find("Other")->gameObject().name,
              "Other");  // another id: untouched
    EXPECT_EQ(mover().currentPoint().get(), &Point("Point 0"));
    EXPECT_EQ(Point("Point 0").occupier().get(), &mover());
    EXPECT_EQ(Point("Point 0").gridGUID.size(), 36u);
}

TEST_F(GridDragTest, ADropOnAFreePointInRangeMovesTheObjectAndItsOccupancy) {
    ScriptedPointer::DragWorld(moverAt(), {0, 0, -0.3f});
    GridPoint& target = Point("Point 2");
    EXPECT_EQ(mover().currentPoint().get(), &target);
    EXPECT_EQ(target.occupier().get(), &mover());
    EXPECT_EQ(Point("Point 0").occupier().get(), nullptr);
    EXPECT_EQ(target.currentOccupier.get(), &mover().gameObject());
    EXPECT_EQ(moverAt(), glm::vec3(0, 0.25f, 0));  // the drop position includes the point's offset
    // The hooks in order, the new point already current when success fires.
    EXPECT_EQ(heard(), (Strings{"start@Point 0", "success@Point 2", "stop@Point 2"}));
    // The lifted child settles back down.
    Step(30);
    EXPECT_NEAR(mover().birdObject->localPosition().y, 0, 1e-5);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(GridDragTest, ADropTakesThePointsRotation) {
    ScriptedPointer::DragWorld(moverAt(), {0, 0, -2.2f});
    EXPECT_EQ(mover().currentPoint().get(), &Point("Point 1"));
    EXPECT_NEAR(mover().transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(GridDragTest, ADropWithNoFreePointInRangeGoesBackAndChangesNothing) {
    const glm::vec3 start = moverAt();
    ScriptedPointer::DragWorld(start, {2.8f, 0, 4.8f});  // near the blocker's point only
    EXPECT_EQ(moverAt(), start);
    EXPECT_EQ(mover().currentPoint().get(), &Point("Point 0"));
    EXPECT_EQ(Point("Point 0").occupier().get(), &mover());
    EXPECT_EQ(mover().birdObject->localPosition(), glm::vec3(0));
    EXPECT_EQ(heard(), (Strings{"start@Point 0", "failure@Point 0", "stop@Point 0"}));
}

TEST_F(GridDragTest, OnlyTheFrontMostDraggableUnderThePointerIsPicked) {
    // A draggable box floating above the mover catches the ray first.
    auto& cover = Create("Cover");
    cover.SetLayer(8);
    cover.transform().SetPosition(moverAt() + glm::vec3(0, 3, 0));
    cover.AddComponent<engine::BoxCollider>();
    ScriptedPointer::DragWorld(moverAt(), {0, 0, -0.3f});
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(mover().currentPoint().get(), &Point("Point 0"));
}

TEST_F(GridDragTest, AClosedGateStartsNoDrag) {
    InputManager::SetActive(false);
    ScriptedPointer::DragWorld(moverAt(), {0, 0, -0.3f});
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(mover().currentPoint().get(), &Point("Point 0"));
}

TEST_F(GridDragTest, ClosingTheGateMidDragKeepsTheObjectHeldUntilItOpensAndTheTouchEnds) {
    ScriptedPointer::Press(ScriptedPointer::ScreenOf(moverAt()));
    ScriptedPointer::MoveTo(ScriptedPointer::ScreenOf({0, 0, -0.3f}), 5);
    InputManager::SetActive(false);
    ScriptedPointer::Release();
    EXPECT_TRUE(mover().dragging());
    EXPECT_EQ(heard(), Strings{"start@Point 0"});
    InputManager::SetActive(true);
    ScriptedPointer::Press(ScriptedPointer::ScreenOf({0, 0, -0.3f}));
    ScriptedPointer::Release();
    EXPECT_FALSE(mover().dragging());
    EXPECT_EQ(mover().currentPoint().get(), &Point("Point 2"));
}

TEST_F(GridDragTest, TheEarlierPointWinsATieAndTheRangeBoundIsExclusive) {
    // Start a drag (so the phantom exists), then place the object by hand between frames
    // and let the grid evaluate.
    ScriptedPointer::Press(ScriptedPointer::ScreenOf(moverAt()));
    struct Case {
        glm::vec3 at;
        const char* expected;  // nullptr: no drop point
    };
    const Case cases[] = {
        {{0, 0.125f, -1},
         "Point 1"},             // B and C (raised by its offset) exactly as near: B comes first
        {{0, 0, 3}, "Point 4"},  // D at 1; E is taken by the blocker
        {{0, 0, -5}, nullptr},   // B at exactly 3: out of range; A is the mover's own
        {{0, 0, -4.999f}, "Point 1"},  // a little nearer: in range
    };
    for (const Case& c : cases) {
        mover().transform().SetPosition(c.at);
        grid().Update();
        GridPoint* found = grid().lastPoint().get();
        EXPECT_EQ(found ? found->name() : "none", c.expected ? c.expected : "none") << c.at.z;
        EXPECT_EQ(grid().canDrop(), c.expected != nullptr);
    }
}

TEST_F(GridDragTest, ASecondTouchWithinTheCooldownIsIgnored) {
    const glm::vec2 at = ScriptedPointer::ScreenOf(moverAt());
    ScriptedPointer::Press(at);
    ScriptedPointer::MoveTo(ScriptedPointer::ScreenOf({2.8f, 0, 4.8f}));
    ScriptedPointer::Release();  // nowhere to land: back on its point
    ScriptedPointer::Press(at);  // three frames after the first press: still cooling down
    ScriptedPointer::Release();
    EXPECT_EQ(heard(), (Strings{"start@Point 0", "failure@Point 0", "stop@Point 0"}));
    Step(12);  // past the 0.2 s cooldown
    ScriptedPointer::Press(at);
    ScriptedPointer::Release();  // a tap: lands on the free neighbour
    EXPECT_EQ(heard().size(), 6u);
    EXPECT_EQ(heard().back(), "stop@Point 1");
}

TEST_F(GridDragTest, ThePhantomIsReusedTintedByTheDropAndResetAtRelease) {
    ScriptedPointer::Press(ScriptedPointer::ScreenOf(moverAt()));
    ScriptedPointer::MoveTo(ScriptedPointer::ScreenOf({0, 0, -0.3f}), 4);
    ScriptedPointer::Hold(2);  // the grid evaluates where the object stood the frame before
    engine::SceneObject* phantom = &mover().phantomTransform().gameObject();
    auto* renderer = phantom->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const glm::vec4 good = renderer->materials()[0]->color;
    EXPECT_EQ(mover().phantomTransform().position(), Point("Point 2").point());
    ScriptedPointer::MoveTo(ScriptedPointer::ScreenOf({2.5f, 0, 4.5f}), 4);
    ScriptedPointer::Hold(2);
    const glm::vec4 bad = renderer->materials()[0]->color;
    ScriptedPointer::Release();
    EXPECT_GT(good.y, good.x);  // green while a drop would succeed
    EXPECT_GT(bad.x, bad.y);    // red while it would not
    EXPECT_FALSE(phantom->activeSelf());
    EXPECT_NEAR(renderer->materials()[0]->color.w, 0x66 / 255.0f, 1e-6);  // the main colour again
    // The shared material is never tinted.
    EXPECT_EQ(renderer->sharedMaterials[0]->color, glm::vec4(1, 1, 1, 0x66 / 255.0f));

    Step(15);
    ScriptedPointer::Press(ScriptedPointer::ScreenOf(moverAt()));
    EXPECT_EQ(&mover().phantomTransform().gameObject(), phantom);
    EXPECT_TRUE(phantom->activeSelf());
}

TEST_F(GridDragTest, FloorMarkersShowOnlyWhileADragIsOn) {
    engine::SceneObject& marker = Point("Point 1").floorImage.Require();
    EXPECT_FALSE(marker.activeSelf());
    ScriptedPointer::Press(ScriptedPointer::ScreenOf(moverAt()));
    ScriptedPointer::Hold(2);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_TRUE(Point("Point 0").floorImage->activeSelf());  // the occupied one too
    ScriptedPointer::Release();
    Step(1);
    EXPECT_FALSE(marker.activeSelf());
}

// The marker is set again every frame from the grid, whoever switched it meanwhile; a
// point that does not update (switched off, or without its grid) leaves it as it is.
TEST_F(GridDragTest, FloorMarkersAreSetEveryFrameOnlyByPointsThatUpdateWithTheirGrid) {
    GridPoint& point = Point("Point 1");
    engine::SceneObject& marker = point.floorImage.Require();
    point.SetFloorImage(true);
    Step(1);
    EXPECT_FALSE(marker.activeSelf());  // no drag on: hidden again

    ScriptedPointer::Press(ScriptedPointer::ScreenOf(moverAt()));
    ScriptedPointer::Hold(2);
    ASSERT_TRUE(marker.activeSelf());
    point.SetEnabled(false);
    ScriptedPointer::Release();
    Step(1);
    EXPECT_FALSE(Point("Point 0").floorImage->activeSelf());
    EXPECT_TRUE(marker.activeSelf());  // its point is off: left shown
    point.SetEnabled(true);
    Step(1);
    EXPECT_FALSE(marker.activeSelf());

    engine::Component::DestroyImmediate(grid());
    point.SetFloorImage(true);
    Step(2);
    EXPECT_TRUE(marker.activeSelf());  // no grid to follow: left as it is
}

TEST_F(GridDragTest, EditingOperationsAddAndRemovePointsAndTheDebugDrawingFollows) {
    Grid& g = grid();
    g.pointCreationOffset = {0, 0, 5};
    g.AddNewPoint();
    ASSERT_EQ(g.points().size(), 6u);
    GridPoint* added = g.points().back();
    EXPECT_EQ(added->name(), "Point 6");
    EXPECT_EQ(added->gridId, "main");
    EXPECT_EQ(added->transform().localPosition(), glm::vec3(1, 0, 5));
    EXPECT_EQ(g.DebugDrawing().size(), 7u);  // the centre and six points

    g.pointCenterTemplate = "Phantom";  // a template without a grid point
    g.AddNewPointFromTemplate();
    EXPECT_EQ(g.points().size(), 6u);
    EXPECT_TRUE(engine::Log::CapturedContains(
        "cannot be used because it is missing a grid point component"));

    g.RemovePoint(added);
    EXPECT_EQ(g.points().size(), 5u);
    EXPECT_EQ(g.DebugDrawing().size(), 6u);
}

}  // namespace
