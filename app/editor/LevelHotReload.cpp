#include "app/editor/LevelHotReload.h"

#include <set>

#include "engine/core/FileWatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/BuildList.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneSaver.h"
#include "engine/scenes/SceneManager.h"
#include "game/Utils/Loader.h"

namespace {

std::filesystem::path SceneFile(const std::string& name) {
    return engine::Resources::AssetsRoot() / "Scenes" / (name + ".json");
}

}  // namespace

LevelHotReload::LevelHotReload() {
    Watch();
}
LevelHotReload::~LevelHotReload() = default;

void LevelHotReload::Watch() {
    std::set<std::string> loaded;
    for (const auto& scene : engine::World::Get().scenes())
        if (engine::BuildList::Contains(scene->name())) loaded.insert(scene->name());
    std::erase_if(watchers_, [&](const auto& entry) { return !loaded.contains(entry.first); });
    for (const std::string& name : loaded)
        if (!watchers_.contains(name))
            watchers_.emplace(name, std::make_unique<engine::FileWatcher>(SceneFile(name)));
}

bool LevelHotReload::Update(double elapsedSeconds) {
    Watch();
    std::string changed;
    for (auto& [name, watcher] : watchers_)
        if (watcher->Poll(elapsedSeconds) && changed.empty()) changed = name;
    return !changed.empty() && Reload(changed);
}

bool LevelHotReload::Reload(const std::string& sceneName) {
    const std::string file = "Scenes/" + sceneName + ".json";
    const std::string fault = engine::SceneSaver::CheckLoads(SceneFile(sceneName), file);
    if (!fault.empty()) {
        lastFault_ = fault;
        engine::Log::Error("Hot reload: {}; the level goes on as it was", fault);
        return false;
    }
    lastFault_.clear();
    reloads_++;
    engine::World& world = engine::World::Get();
    if (Loader::instance.get().get()) {
        engine::Log::Info("Hot reload: {} changed; the level restarts", file);
        Loader::RestartGame();
    } else if (world.scenes().size() <= 1) {
        engine::Log::Info("Hot reload: {} changed; the scene loads again", file);
        engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Single);
    } else {
        // Beside other scenes and with no loader to restart them all: this one alone anew.
        engine::Log::Info("Hot reload: {} changed; the scene loads again", file);
        const bool wasActive = world.activeScene() && world.activeScene()->name() == sceneName;
        if (engine::Scene* old = world.FindScene(sceneName)) world.UnloadScene(*old);
        engine::Scene* again =
            engine::SceneManager::LoadNow(sceneName, engine::LoadSceneMode::Additive);
        if (again && wasActive) world.SetActiveScene(*again);
    }
    return true;
}
