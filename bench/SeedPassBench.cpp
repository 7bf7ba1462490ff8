// One set-up of the random level as the content check's seed pass makes it: the load with
// the randomizer's draws, the first frames, reading the puzzle and solving it. The full
// pass is 10,000 of these spread over the cores.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/BuildList.h"
#include "engine/data/Resources.h"
#include "game/RegisterGame.h"
#include "tools/contentcheck/SeedPass.h"

namespace {

void BM_RandomLevelSetUp(benchmark::State& state) {
    engine::Log::Silence();
    engine::Engine::Start();
    RegisterGame();
    engine::Resources::SetAssetsRoot(MOODGRID_ASSETS_DIR);
    engine::Resources::UnloadAll();
    engine::BuildList::Reload();
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const SeedPass::SetUp setUp = SeedPass::Run("Level_X", seed++);
        if (setUp.layout.empty()) {
            state.SkipWithError("Level_X did not set up");
            break;
        }
        benchmark::DoNotOptimize(setUp.drags);
    }
}
BENCHMARK(BM_RandomLevelSetUp)->Unit(benchmark::kMillisecond);

}  // namespace
