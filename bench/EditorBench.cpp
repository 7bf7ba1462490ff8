// What the level editor's steps cost on a small and the largest game level: one frame of a
// drag (merged into the step under way), one inspector edit (the scene's text written before
// and after, and the scene made anew from it), and an undo and redo (the scene made anew
// twice). Nothing is saved.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/editor/LevelEditor.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "game/RegisterGame.h"
#include "game/Utils/DragAndDrop/Grid.h"

namespace {

const char* const kLevels[] = {"Level_1", "Level_X"};

LevelEditor& Opened(const char* level) {
    static LevelEditor editor;
    engine::Log::Silence();
    engine::Engine::Start();
    RegisterGame();
    engine::World::Get().Reset();
    engine::Resources::SetAssetsRoot(MOODGRID_ASSETS_DIR);
    editor.Open(level);
    editor.Update();
    return editor;
}

com::bramvik::tools::GridSystem::Grid* FirstGrid(const LevelEditor& editor) {
    for (engine::SceneObject* object : editor.Objects())
        if (auto* grid = object->GetComponent<com::bramvik::tools::GridSystem::Grid>()) return grid;
    return nullptr;
}

void BM_EditorDragFrame(benchmark::State& state) {
    LevelEditor& editor = Opened(kLevels[state.range(0)]);
    engine::SceneObject& object = FirstGrid(editor)->transform().GetChild(0)->gameObject();
    float x = 0;
    editor.Move(object, {x, 0, 0});  // the drag's first move writes the text once
    for (auto _ : state) {
        x += 0.001f;
        benchmark::DoNotOptimize(editor.Move(object, {x, 0, 0}));
    }
    editor.EndDrag();
    state.SetLabel(kLevels[state.range(0)]);
}
BENCHMARK(BM_EditorDragFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_EditorFieldEdit(benchmark::State& state) {
    LevelEditor& editor = Opened(kLevels[state.range(0)]);
    double range = 3;
    for (auto _ : state) {
        range += 0.125;
        editor.SetField(*FirstGrid(editor), "minimumRangeToPoint", range);
    }
    state.SetLabel(kLevels[state.range(0)]);
}
BENCHMARK(BM_EditorFieldEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EditorUndoRedo(benchmark::State& state) {
    LevelEditor& editor = Opened(kLevels[state.range(0)]);
    editor.SetField(*FirstGrid(editor), "minimumRangeToPoint", 2.5);
    for (auto _ : state) {
        editor.Undo();
        editor.Redo();
    }
    state.SetLabel(kLevels[state.range(0)]);
}
BENCHMARK(BM_EditorUndoRedo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
