// Crowded levels (autoplay/CrowdLevel): every character's volume holds several objects, so
// each physics step delivers thousands of trigger stays. One object is dragged round the
// middle through the pointer while coins rise and sound. Reported: the median frame, the
// characters satisfied after every 100 frames (the work must stay the same whatever gets
// faster), the peak resident memory; and the time a load takes with the systems listed
// first or last in the file.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "autoplay/CrowdLevel.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/scenes/SceneManager.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/CoinCounter.h"
#include "game/GameLogic/GameVariables.h"
#include "game/RegisterGame.h"
#include "game/Utils/DragAndDrop/GridObject.h"

namespace {

// The machine is shared with builds: a frame is timed by the CPU this thread spent on it,
// which other processes on the core do not inflate.
double ThreadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void StartFresh() {
    engine::Log::Silence();
    engine::Engine::Start();
    RegisterGame();
    engine::World::Get().Reset();
    engine::Resources::SetAssetsRoot(MOODGRID_ASSETS_DIR);  // the game's templates
    GameVariables::Default()->fromLoader = false;
}

// Parses the file and loads it in place of everything, as a scene load does.
double LoadMs(std::string text) {
    const double start = ThreadMicros();
    engine::JsonDocument document =
        engine::JsonDocument::Parse(std::move(text), "Scenes/Crowd.json");
    engine::SceneManager::LoadDocumentNow("Crowd", std::move(document),
                                          engine::LoadSceneMode::Single);
    return (ThreadMicros() - start) / 1000;
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

int SatisfiedCount() {
    int count = 0;
    for (CharacterBehaviour* character : engine::Component::FindObjectsOfType<CharacterBehaviour>())
        count += character->satisfied() ? 1 : 0;
    return count;
}

void BM_CrowdFrame(benchmark::State& state) {
    StartFresh();
    const autoplay::CrowdLevel crowd(static_cast<int>(state.range(0)),
                                     static_cast<int>(state.range(1)),
                                     static_cast<int>(state.range(2)));
    engine::World& world = engine::World::Get();
    const double loadStart = ThreadMicros();
    crowd.LoadAndBegin();
    state.counters["loadMs"] = (ThreadMicros() - loadStart) / 1000;
    auto* coins = engine::Component::FindObjectOfType<CoinCounter>();
    if (!coins || !engine::Camera::main()) {
        state.SkipWithError("the crowd level did not load");
        world.Reset();
        return;
    }
    // The first frame sets everything up: every Start, and the colliders joining the tree
    // at their points with every overlap found.
    crowd.WriteDragFrame(0);
    const double firstFrame = ThreadMicros();
    world.Frame(engine::Time::headlessStep);
    state.counters["firstFrameMs"] = (ThreadMicros() - firstFrame) / 1000;

    // Press on the dragged object through the pointer, as a player would.
    crowd.WriteDragFrame(1);
    world.Frame(engine::Time::headlessStep);
    engine::SceneObject* object = nullptr;
    for (auto* grid :
         engine::Component::FindObjectsOfType<com::bramvik::tools::GridSystem::GridObject>())
        if (grid->dragging()) object = &grid->gameObject();
    if (!object || object->name != "O" + std::to_string(crowd.draggedObject())) {
        state.SkipWithError("the drag did not start on the dragged object");
        world.Reset();
        return;
    }

    // The physics steps (the trigger stays among them) are timed apart from the rest.
    double physicsUs = 0;
    const std::function<void(float)> step = world.physicsStep;
    world.physicsStep = [&](float seconds) {
        const double begin = ThreadMicros();
        step(seconds);
        physicsUs += ThreadMicros() - begin;
    };
    std::vector<double> frameUs;
    std::vector<double> framePhysicsUs;
    int frame = 0;
    for (auto _ : state) {
        crowd.WriteDragFrame(frame + 2);
        physicsUs = 0;
        const double begin = ThreadMicros();
        world.Frame(engine::Time::headlessStep);
        frameUs.push_back(ThreadMicros() - begin);
        framePhysicsUs.push_back(physicsUs);
        ++frame;
        if (frame % 100 == 0) {
            state.PauseTiming();
            state.counters["satisfied" + std::to_string(frame)] = SatisfiedCount();
            state.ResumeTiming();
        }
    }
    world.physicsStep = step;
    state.counters["medianUs"] = Median(frameUs);
    state.counters["physicsUs"] = Median(framePhysicsUs);  // over every frame, steps or none
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakRssMb"] = static_cast<double>(usage.ru_maxrss) / 1024;
    state.counters["coinsCounted"] = static_cast<double>(coins->levelCoins());
    world.Reset();
}
BENCHMARK(BM_CrowdFrame)
    ->ArgNames({"characters", "objects", "points"})
    ->Args({6, 12, 20})
    ->Args({100, 300, 400})
    ->Args({1000, 3000, 4000})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

// The largest crowd level loaded from its file: parse, templates, wake; the systems the
// crowd looks for stand first or last in the file.
void BM_CrowdLoad(benchmark::State& state) {
    StartFresh();
    const autoplay::CrowdLevel crowd(1000, 3000, 4000);
    const std::string text = crowd.SceneText(state.range(0) != 0);
    std::vector<double> loads;
    for (auto _ : state) {
        engine::World::Get().Reset();
        GameVariables::Default()->fromLoader = false;
        const double ms = LoadMs(text);  // a copy, made before the clock starts
        loads.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["firstMs"] = loads.front();  // the process's first load: files read, heap grown
    state.counters["medianMs"] = Median(loads);
    engine::World::Get().Reset();
}
BENCHMARK(BM_CrowdLoad)
    ->ArgNames({"systemsLast"})
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
