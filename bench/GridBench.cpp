// A frame of a drag over a grid of 1,000 points: the floor ray, the grid's scan for the
// nearest free point and the phantom's placement, every frame.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/RegisterGame.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "game/Utils/InputManager.h"

using namespace com::bramvik::tools::GridSystem;

namespace {

// Everything up to the loop is untimed set-up. The mover has to be pressed and seen dragging
// before timing starts, so that each timed frame is a drag frame and not an idle one.
void BM_DragFrameOverGridOf1000Points(benchmark::State& state) {
    engine::Log::Silence();
    engine::Engine::Start();
    RegisterGame();
    engine::World& world = engine::World::Get();
    world.Reset();
    engine::Resources::SetAssetsRoot(MOODGRID_BENCH_ASSETS_DIR);  // a phantom template and settings
    world.CreateScene("Bench");

    auto& cameraObject = world.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0, 50, 0});
    cameraObject.transform().SetEulerAngles({90, 0, 0});
    cameraObject.AddComponent<engine::Camera>().orthographicSize = 30;
    auto& floor = world.CreateObject("Floor");
    floor.SetLayer(10);
    // Half a unit down with a height of 1 puts the top of the floor at y = 0, the height of the
    // grid points.
    auto& floorBox = floor.AddComponent<engine::BoxCollider>();
    floorBox.SetSize({200, 1, 200});
    floorBox.SetCenter({0, -0.5f, 0});

    auto& gridObject = world.CreateObject("Grid");
    auto& grid = gridObject.AddComponent<Grid>();
    grid.gridId = "bench";
    // The mask holds layer 10 alone, the floor's. The mover is on layer 8, so its own box is
    // outside the mask.
    grid.floorMask = engine::LayerMask::Of({10});
    GridPoint* start = nullptr;
    for (int i = 0; i < 1000; ++i) {
        auto& point = world.CreateObject("P", &gridObject.transform());
        // Integer division makes 25 rows of 40, one unit apart: x runs from -20 to 19 and z from
        // -12 to 12. Point 500 gives 500 % 40 - 20 = 0 and 500 / 40 - 12 = 0, so the start point
        // is at the grid's origin.
        point.transform().SetLocalPosition(
            {static_cast<float>(i % 40) - 20, 0, static_cast<float>(i / 40) - 12});
        auto& gridPoint = point.AddComponent<GridPoint>();
        gridPoint.gridId = "bench";
        if (i == 500) start = &gridPoint;
    }
    auto& mover = world.CreateObject("Mover");
    mover.SetLayer(8);
    auto& box = mover.AddComponent<engine::BoxCollider>();
    // The box is 2 high and centred at 1, so it reaches from the mover's origin up to y = 2. The
    // press below aims at that top face.
    box.SetCenter({0, 1, 0});
    box.SetSize({1, 2, 1});
    auto& bird = world.CreateObject("Bird", &mover.transform());
    auto& drag = mover.AddComponent<GridObject>();
    drag.gridId = "bench";
    drag.birdObject = &bird.transform();
    drag.draggingPhantomTemplate = "Phantom";
    // The drag needs a point to start from, so the mover gets one before the first frame runs.
    drag.AssignToNewGridPoint(start);
    world.Frame(engine::Time::headlessStep);
    InputManager::SetActive(true);

    // Press on the mover, then hold and sweep the pointer back and forth.
    engine::Camera* camera = engine::Camera::main();
    const glm::vec3 at =
        camera->WorldToScreenPoint(mover.transform().position() + glm::vec3(0, 2, 0));
    // primaryWentDown is set for this one frame only. The loop sends primaryHeld alone, which
    // continues the same drag instead of pressing again.
    engine::Input::SetFrame(
        {.pointer = {at.x, at.y}, .primaryHeld = true, .primaryWentDown = true});
    world.Frame(engine::Time::headlessStep);
    // After SkipWithError the loop below runs no iterations, so control falls through to the
    // closing Reset without an early return.
    if (!drag.dragging()) state.SkipWithError("the drag did not start");
    int frame = 0;
    for (auto _ : state) {
        // The offset runs from -100 at frame 0 to 99 at frame 199, then jumps back to -100 at
        // frame 200.
        const float x = at.x + static_cast<float>(frame++ % 200) - 100;
        engine::Input::SetFrame({.pointer = {x, at.y}, .primaryHeld = true});
        world.Frame(engine::Time::headlessStep);
    }
    // The world is shared by the whole process, so it is emptied for whichever benchmark runs
    // next.
    world.Reset();
}
BENCHMARK(BM_DragFrameOverGridOf1000Points)->Unit(benchmark::kMicrosecond);

}  // namespace
