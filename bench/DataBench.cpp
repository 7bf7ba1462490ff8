// Data costs: loading a large scene file, loading and unloading many root objects, finding
// the line of a field in a deep file, and copying a template many times.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/Resources.h"
#include "engine/data/Templates.h"
#include "engine/scenes/SceneManager.h"

namespace {

// A throwaway assets folder with a 10,000-object scene and a 100-object template.
std::filesystem::path MakeAssets() {
    const auto root = std::filesystem::temp_directory_path() / "moodgrid-databench";
    std::filesystem::create_directories(root / "Scenes");
    std::filesystem::create_directories(root / "Templates");
    std::ofstream(root / "Scenes" / "BuildList.json")
        << R"({"scenes": ["Big", "Roots10000", "Roots40000", "Roots160000"]})";
    for (int count : {10000, 40000, 160000}) {
        std::ofstream roots(root / "Scenes" / ("Roots" + std::to_string(count) + ".json"));
        roots << "{\"objects\": [";
        for (int i = 0; i < count; ++i)
            roots << (i ? ",\n" : "") << R"({"name": "Root"})";
        roots << "]}";
    }
    const std::string object = R"({"name": "Crate", "position": [1, 0, 2], "rotation": [0, 45, 0],
        "components": [{"type": "MeshRenderer", "mesh": "Box"}]})";
    std::ofstream scene(root / "Scenes" / "Big.json");
    scene << "{\"objects\": [";
    for (int i = 0; i < 10000; ++i)
        scene << (i ? ",\n" : "") << object;
    scene << "]}";
    std::ofstream templ(root / "Templates" / "Hundred.json");
    templ << "{\"object\": {\"name\": \"Root\", \"components\": [{\"type\": \"MeshRenderer\"}], "
             "\"children\": [";
    for (int i = 0; i < 99; ++i)
        templ << (i ? ",\n" : "") << object;
    templ << "]}}";
    return root;
}

void Prepare() {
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
        state.PauseTiming();
        engine::World::Get().Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneOf10kObjects)->Unit(benchmark::kMillisecond);

// Loading and unloading a scene of n root objects: the time should grow as n does.
void BM_LoadAndUnloadRootObjects(benchmark::State& state) {
    Prepare();
    const std::string name = "Roots" + std::to_string(state.range(0));
    for (auto _ : state) {
        engine::Scene* scene = engine::SceneManager::LoadNow(name, engine::LoadSceneMode::Single);
        engine::World::Get().UnloadScene(*scene);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadAndUnloadRootObjects)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Parsing a file nested 120 deep with 20,000 keys at the bottom, and finding the line of the
// last of them (as an error in a field does): linear in the file, whatever its depth.
void BM_ParseDeepFileAndFindALine(benchmark::State& state) {
    std::string text, pointer;
    for (int depth = 0; depth < 120; ++depth) {
        text += "{\"level\":\n";
        pointer += "/level";
    }
    text += "{";
    for (int i = 0; i < 20000; ++i)
        text += (i ? ",\n\"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    text += "}" + std::string(120, '}');
    pointer += "/k19999";
    for (auto _ : state) {
        const engine::JsonDocument document = engine::JsonDocument::Parse(text, "Deep.json");
        benchmark::DoNotOptimize(document.LineOf(pointer));
    }
}
BENCHMARK(BM_ParseDeepFileAndFindALine)->Unit(benchmark::kMillisecond);

void BM_Instantiate100ObjectTemplate1000Times(benchmark::State& state) {
    Prepare();
    engine::World::Get().CreateScene("Bench");
    engine::SceneObject* original = engine::Templates::Get("Hundred");
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            engine::Instantiate(*original);
        state.PauseTiming();
        engine::World::Get().Reset();
        engine::World::Get().CreateScene("Bench");
        original = engine::Templates::Get("Hundred");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate100ObjectTemplate1000Times)->Unit(benchmark::kMillisecond);

}  // namespace
