// A frame of play while one object is dragged, on generated levels of growing size:
// characters sensing objects, the grid scanning its points, the trigger step.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "bench/GeneratedLevel.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/GameLogic/GameVariables.h"
#include "game/RegisterGame.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/InputManager.h"

namespace {

void BM_DragFrameOnGeneratedLevel(benchmark::State& state) {
    engine::Log::Silence();
    engine::Engine::Start();
    RegisterGame();
    engine::World& world = engine::World::Get();
    world.Reset();
    world.CreateScene("Bench");
    GameVariables::Default()->fromLoader = false;
    const auto level = bench::GeneratedLevel::Build(static_cast<int>(state.range(0)),
                                                    static_cast<int>(state.range(1)),
                                                    static_cast<int>(state.range(2)));
    for (int i = 0; i < 3; ++i)
        world.Frame(engine::Time::headlessStep);
    InputManager::SetActive(true);

    // Press on the first object and sweep the pointer to and fro over the level.
    engine::SceneObject& dragged = *level.objects.front();
    const glm::vec3 at = engine::Camera::main()->WorldToScreenPoint(dragged.transform().position() +
                                                                    glm::vec3(0, 0.4f, 0));
    engine::Input::SetFrame(
        {.pointer = {at.x, at.y}, .primaryHeld = true, .primaryWentDown = true});
    world.Frame(engine::Time::headlessStep);
    if (!dragged.GetComponent<com::bramvik::tools::GridSystem::GridObject>()->dragging())
        state.SkipWithError("the drag did not start");
    int frame = 0;
    for (auto _ : state) {
        const float dx = static_cast<float>(frame++ % 120) - 60;
        engine::Input::SetFrame({.pointer = {at.x + dx, at.y}, .primaryHeld = true});
        world.Frame(engine::Time::headlessStep);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakRssKb"] = static_cast<double>(usage.ru_maxrss);
    state.counters["components"] = static_cast<double>(world.componentCount());
    world.Reset();
}
BENCHMARK(BM_DragFrameOnGeneratedLevel)
    ->Args({6, 12, 20})
    ->Args({100, 300, 400})
    ->Args({1000, 3000, 4000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
