#include "engine/data/Templates.h"

#include <map>
#include <string>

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
    if (!std::filesystem::exists(file)) return nullptr;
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
    const std::vector<SceneObject*> roots =
        SceneLoader::Build(document, world.templateScene(), &holder.transform());
    world.EndBatch({});
    SceneObject* root = roots.empty() ? nullptr : roots.front();
    loaded[std::string(path)] = root;
    return root;
}

}  // namespace engine
