#include "engine/data/Templates.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"

namespace engine {

SceneObject* Templates::Get(std::string_view path) {
    // Refs: a world reset destroys the loaded templates, and they load again on demand.
    static std::map<std::string, Ref<SceneObject>, std::less<>> loaded;
    if (auto found = loaded.find(path); found != loaded.end() && found->second)
        return found->second.get();

    const std::filesystem::path file =
        Resources::Inside(Resources::AssetsRoot() / "Templates", std::string(path) + ".json");
    if (file.empty()) {
        Log::Error("Templates: refused the path '{}': it leaves the templates folder", path);
        return nullptr;
    }
    // A template that uses itself, directly or through others, would be copied for ever.
    static std::vector<std::string> building;
    if (auto at = std::find(building.begin(), building.end(), path); at != building.end()) {
        std::string cycle;
        for (; at != building.end(); ++at)
            cycle += *at + " -> ";
        Log::Error("Templates/{}.json: the template uses itself: {}{}", path, cycle, path);
        return nullptr;
    }
    if (!std::filesystem::exists(std::filesystem::symlink_status(file))) return nullptr;
    const JsonDocument document =
        JsonDocument::Load(file, "Templates/" + std::string(path) + ".json");
    if (!document.ok()) {
        Log::Error("{}: {}", document.name(), document.error());
        return nullptr;
    }
    World& world = World::Get();
    world.BeginBatch();
    // An inactive holder keeps the template's own active flag as authored.
    SceneObject& holder =
        world.CreateObject("Template " + std::string(path), nullptr, &world.templateScene());
    holder.SetActive(false);
    building.emplace_back(path);
    const std::vector<SceneObject*> roots =
        SceneLoader::Build(document, world.templateScene(), &holder.transform());
    building.pop_back();
    world.EndBatch({});
    SceneObject* root = roots.empty() ? nullptr : roots.front();
    loaded[std::string(path)] = root;
    return root;
}

}  // namespace engine
