// A frame of play while one object is dragged, on generated levels of growing size:
// characters sensing objects, the grid scanning its points, the trigger step. With coins
// the level is begun first, so that every character keeps spawning rising coins. Last, the
// heap one copy of the character template holds.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include "bench/GeneratedLevel.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/GameLogic/CoinCounter.h"
#include "game/GameLogic/GameVariables.h"
#include "game/GameLogic/LevelStarter.h"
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
    engine::Resources::SetAssetsRoot(MOODGRID_ASSETS_DIR);  // the game's templates
    world.CreateScene("Bench");
    GameVariables::Default()->fromLoader = false;
    const auto level = bench::GeneratedLevel::Build(static_cast<int>(state.range(0)),
                                                    static_cast<int>(state.range(1)),
                                                    static_cast<int>(state.range(2)));
    if (level.objects.empty()) {
        state.SkipWithError("the level has no objects: the templates did not load");
        world.Reset();
        return;
    }
    if (state.range(3) != 0) level.starter->BeginLevel();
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
    state.counters["heapKb"] = static_cast<double>(mallinfo2().uordblks) / 1024;
    state.counters["components"] = static_cast<double>(world.componentCount());
    state.counters["coinsCounted"] = static_cast<double>(level.coins->levelCoins());
    world.Reset();
}
BENCHMARK(BM_DragFrameOnGeneratedLevel)
    ->ArgNames({"characters", "objects", "points", "coins"})
    ->ArgsProduct({{6}, {12}, {20}, {0, 1}})
    ->ArgsProduct({{100}, {300}, {400}, {0, 1}})
    ->ArgsProduct({{1000}, {3000}, {4000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The heap a level holds once built and started, in bytes.
double HeapOfLevel(int characters, int points) {
    engine::World& world = engine::World::Get();
    world.Reset();
    const std::size_t before = mallinfo2().uordblks;
    world.CreateScene("Bench");
    bench::GeneratedLevel::Build(characters, 0, points);
    for (int i = 0; i < 3; ++i)
        world.Frame(engine::Time::headlessStep);
    const std::size_t after = mallinfo2().uordblks;
    world.Reset();
    return static_cast<double>(after) - static_cast<double>(before);
}

// What one copy of the character template costs on the heap, its pools of coins, its
// colliders' share of the physics world and its overlaps included: levels of 200 and 100
// characters on as many points, less the points alone.
void BM_HeapPerCharacterCopy(benchmark::State& state) {
    engine::Log::Silence();
    engine::Engine::Start();
    RegisterGame();
    engine::Resources::SetAssetsRoot(MOODGRID_ASSETS_DIR);
    GameVariables::Default()->fromLoader = false;
    double bytes = 0;
    for (auto _ : state) {
        const double characters = HeapOfLevel(200, 200) - HeapOfLevel(100, 100);
        const double points = HeapOfLevel(0, 200) - HeapOfLevel(0, 100);
        bytes = (characters - points) / 100;
    }
    state.counters["bytesPerCopy"] = bytes;
}
BENCHMARK(BM_HeapPerCharacterCopy)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
