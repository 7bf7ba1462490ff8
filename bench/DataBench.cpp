// Data costs: loading a large scene file, and copying a template many times.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/Templates.h"
#include "engine/scenes/SceneManager.h"

namespace {

// A throwaway assets folder with a 10,000-object scene and a 100-object template.
std::filesystem::path MakeAssets() {
    const auto root = std::filesystem::temp_directory_path() / "moodgrid-databench";
    std::filesystem::create_directories(root / "Scenes");
    std::filesystem::create_directories(root / "Templates");
    std::ofstream(root / "Scenes" / "BuildList.json") << R"({"scenes": ["Big"]})";
    const std::string object = R"({"name": "Crate", "position": [1, 0, 2], "rotation": [0, 45, 0],
        "components": [{"type": "MeshRenderer", "mesh": "Box"}]})";
    // This stream and the template's are closed when the function returns, so both files are
    // complete before the assets root is set to the folder.
    std::ofstream scene(root / "Scenes" / "Big.json");
    scene << "{\"objects\": [";
    // The comma goes before every object but the first, which keeps the array valid JSON.
    for (int i = 0; i < 10000; ++i)
        scene << (i ? ",\n" : "") << object;
    scene << "]}";
    std::ofstream templ(root / "Templates" / "Hundred.json");
    templ << "{\"object\": {\"name\": \"Root\", \"components\": [{\"type\": \"MeshRenderer\"}], "
             "\"children\": [";
    // 99 children and the root make the 100 objects.
    for (int i = 0; i < 99; ++i)
        templ << (i ? ",\n" : "") << object;
    templ << "]}}";
    return root;
}

void Prepare() {
    // Static, so the files are written once per process however often the benchmarks call Prepare.
    static const std::filesystem::path root = MakeAssets();
    engine::Log::Silence();
    engine::Engine::Start();
    engine::World::Get().Reset();
    engine::Resources::SetAssetsRoot(root);
}

void BM_LoadSceneOf10kObjects(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        engine::SceneManager::LoadNow("Big", engine::LoadSceneMode::Single);
        // Clearing the world is left out of the timing, and every load starts from an empty one.
        state.PauseTiming();
        engine::World::Get().Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneOf10kObjects)->Unit(benchmark::kMillisecond);

void BM_Instantiate100ObjectTemplate1000Times(benchmark::State& state) {
    Prepare();
    engine::World::Get().CreateScene("Bench");
    engine::SceneObject* original = engine::Templates::Get("Hundred");
    for (auto _ : state) {
        // One iteration makes 1000 copies of 100 objects, 100,000 in all. The reported time is for
        // that whole batch.
        for (int i = 0; i < 1000; ++i)
            engine::Instantiate(*original);
        state.PauseTiming();
        engine::World::Get().Reset();
        engine::World::Get().CreateScene("Bench");
        // Fetched again after the reset, so that no pointer from before it is used for the next
        // batch.
        original = engine::Templates::Get("Hundred");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate100ObjectTemplate1000Times)->Unit(benchmark::kMillisecond);

}  // namespace
