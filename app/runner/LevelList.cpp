/*
 * Decides which scenes are levels from the JSON scene files in the assets folder's Scenes
 * directory. Read gathers the loader's names from the launch scene, Lists tests a name against
 * them, and IsLevelScene judges one scene by its components. Read and IsLevelScene both fetch
 * their file through SceneFile and walk its objects with ForEachComponent. A file that cannot be
 * used leaves them with defaults or false instead of an error, and neither keeps a result between
 * calls.
 */
#include "app/runner/LevelList.h"

#include <algorithm>

#include "engine/data/JsonDocument.h"
#include "engine/data/Resources.h"

namespace {

// The scene's own file, or a document with an error when it cannot be read.
engine::JsonDocument SceneFile(std::string_view scene) {
    const std::string name = "Scenes/" + std::string(scene) + ".json";
    const std::filesystem::path file = engine::Resources::Inside(
        engine::Resources::AssetsRoot() / "Scenes", std::string(scene) + ".json");
    // An empty path means Inside gave no file for this name; a document is still returned, so
    // callers have only ok() to test.
    if (file.empty()) return engine::JsonDocument::Parse("", name);
    return engine::JsonDocument::Load(file, name);
}

// Every component written out in the objects under `objects`, children included.
template <typename Visit>
void ForEachComponent(const engine::Json& objects, const Visit& visit) {
    // A missing "objects" entry arrives here as null and ends the walk, as any other value that is
    // no array does.
    if (!objects.is_array()) return;
    for (const engine::Json& object : objects) {
        if (!object.is_object()) continue;
        if (const auto components = object.find("components");
            components != object.end() && components->is_array())
            for (const engine::Json& component : *components)
                if (component.is_object()) visit(component);
        // Depth first: an object's own components are visited before those of its children.
        if (const auto children = object.find("children"); children != object.end())
            ForEachComponent(*children, visit);
    }
}

std::string TypeOf(const engine::Json& component) {
    const auto type = component.find("type");
    return type != component.end() && type->is_string() ? type->get<std::string>() : "";
}

}  // namespace

const std::set<std::string, std::less<>>& LevelList::gameSceneSingles() {
    // Built on the first call and kept for the whole program, so the returned reference stays
    // valid.
    static const std::set<std::string, std::less<>> singles = {
        "GameStatesManager", "LevelManager", "UImanager",  "LevelStarter",
        "LevelWinHandler",   "CoinCounter",  "UIFXCaller", "RoomsHandler",
        "CameraBrain",       "Camera",       "Loader",     "AdController",
        "SoundManager",      "EventSystem",
    };
    return singles;
}

LevelList LevelList::Read(std::string_view bootScene) {
    LevelList list;
    const engine::JsonDocument document = SceneFile(bootScene);
    if (!document.ok() || !document.root().is_object()) return list;
    ForEachComponent(document.root().value("objects", engine::Json()),
                     [&](const engine::Json& component) {
                         // With several loaders in the scene, their names are appended in file
                         // order and the last valid gameSceneName wins.
                         if (TypeOf(component) != "Loader") return;
                         const engine::Json names = component.value("sceneNames", engine::Json());
                         if (names.is_array())
                             for (const engine::Json& name : names)
                                 if (name.is_string()) list.sceneNames_.push_back(name);
                         const engine::Json game = component.value("gameSceneName", engine::Json());
                         // Without a string here gameScene_ keeps its default, "GameScene".
                         if (game.is_string()) list.gameScene_ = game;
                     });
    return list;
}

bool LevelList::Lists(std::string_view scene) const {
    // The random level counts as listed even when the list is empty.
    return scene == randomLevel ||
           std::find(sceneNames_.begin(), sceneNames_.end(), scene) != sceneNames_.end();
}

bool LevelList::IsLevelScene(std::string_view scene) {
    const engine::JsonDocument document = SceneFile(scene);
    if (!document.ok() || !document.root().is_object()) return false;
    bool grid = false;
    bool single = false;
    ForEachComponent(document.root().value("objects", engine::Json()),
                     [&](const engine::Json& component) {
                         const std::string type = TypeOf(component);
                         grid = grid || type == "Grid";
                         single = single || gameSceneSingles().contains(type);
                     });
    // A scene with a Grid and a Camera is therefore no level, while one with a Grid alone is.
    return grid && !single;
}
