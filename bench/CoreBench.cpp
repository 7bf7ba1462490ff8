// Engine core costs: a frame over many components that do nothing per frame, and making
// and destroying many objects.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

constexpr int kCount = 10000;

// Keeps the default Update and LateUpdate: out of both passes after its first frame.
class Idle : public engine::Component {};

// Overrides Update with an empty body, so that it stays in the update pass.
class EmptyUpdate : public engine::Component {
  public:
    void Update() override {}
};

void FreshWorld() {
    engine::Log::Silence();
    engine::World::Get().Reset();
}

template <typename T>
void MakeObjects() {
    auto& world = engine::World::Get();
    for (int i = 0; i < kCount; ++i)
        world.CreateObject("Object" + std::to_string(i)).AddComponent<T>();
}

// One frame over kCount objects with one component each (and their transforms); the
// objects are made, started and given a first frame before the timing.
template <typename T>
void BM_FrameOverComponents(benchmark::State& state) {
    FreshWorld();
    MakeObjects<T>();
    auto& world = engine::World::Get();
    world.Frame(engine::Time::headlessStep);
    for (auto _ : state)
        world.Frame(engine::Time::headlessStep);
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["components"] = static_cast<double>(world.componentCount());
    FreshWorld();
}
BENCHMARK(BM_FrameOverComponents<Idle>)
    ->Name("FrameOver10kIdleComponents")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOverComponents<EmptyUpdate>)
    ->Name("FrameOver10kEmptyUpdates")
    ->Unit(benchmark::kMicrosecond);

// Makes kCount objects with one component each, then destroys them: deferred, completed
// by a frame, or immediately.
void BM_CreateAndDestroy(benchmark::State& state) {
    const bool immediate = state.range(0) != 0;
    FreshWorld();
    auto& world = engine::World::Get();
    std::vector<engine::SceneObject*> objects(kCount);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            objects[i] = &world.CreateObject("Object" + std::to_string(i));
            objects[i]->AddComponent<Idle>();
        }
        for (engine::SceneObject* object : objects) {
            if (immediate)
                world.DestroyImmediate(*object);
            else
                world.Destroy(*object);
        }
        if (!immediate) world.Frame(engine::Time::headlessStep);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    FreshWorld();
}
BENCHMARK(BM_CreateAndDestroy)
    ->Name("CreateAndDestroy10kObjects")
    ->ArgName("immediate")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
