/*
 * Walks the engine's world and turns it into one JSON document, then writes that document to disk
 * as a separate step. Reading goes from scene to root objects to children by recursion, and one
 * Reader lives through the whole walk, so the flat lists of texts and sliders fill up as a side
 * effect of visiting the objects. Those lists are complete once the last scene has been walked,
 * which is why the final document is put together at the end. Reading changes nothing in the
 * world, and what is absent is written as null.
 */
#include "app/runner/SceneDump.h"

#include <fstream>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/TypeRegistry.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/UI/LoseScreen.h"
#include "game/UI/UImanager.h"
#include "game/UI/WinScreen.h"

namespace {

using nlohmann::json;

json Vector(glm::vec3 value) {
    return json::array({value.x, value.y, value.z});
}

// "Parent/Child/Object" inside its scene.
std::string PathOf(const engine::Transform& transform) {
    std::string path = transform.gameObject().name;
    // Built from the object upwards by putting the parent's name in front: "Label" becomes
    // "Panel/Label", then "Canvas/Panel/Label". Siblings of the same name get the same path, so a
    // path does not identify one object.
    for (const engine::Transform* up = transform.parent(); up; up = up->parent())
        path = up->gameObject().name + "/" + path;
    return path;
}

json ComponentJson(const engine::Component& component) {
    // Stays an empty object when the component's type is not registered or has no fromComponent,
    // so "fields" is an object in either case.
    json fields = json::object();
    // typeid on the reference gives the component's actual class, not the base, and that is what
    // the registry is searched by.
    if (const engine::TypeInfo* info = engine::TypeRegistry::Find(typeid(component));
        info && info->fromComponent)
        fields = engine::TypeRegistry::WriteFields(
            *info, info->fromComponent(const_cast<engine::Component&>(component)));
    return {{"type", component.TypeName()}, {"enabled", component.enabled()}, {"fields", fields}};
}

// Carries the two flat lists through the recursion. Use one Reader for all scenes of a dump, as a
// new one would start with empty lists.
struct Reader {
    // An explicit array, because a default json is null and a dump without texts would then show
    // null instead of an empty list.
    json texts = json::array();
    json sliders = json::array();

    json Object(const std::string& scene, const engine::Transform& transform) {
        const engine::SceneObject& object = transform.gameObject();
        const std::string path = PathOf(transform);
        json components = json::array();
        for (const auto& component : object.components()) {
            components.push_back(ComponentJson(*component));
            // The cast also matches classes derived from Text. Hidden texts are listed too, with
            // "shown" false.
            if (auto* text = dynamic_cast<const engine::Text*>(component.get()))
                texts.push_back({{"scene", scene},
                                 {"path", path},
                                 {"text", text->text},
                                 {"shown", text->isActiveAndEnabled()}});
            if (auto* slider = dynamic_cast<const engine::Slider*>(component.get()))
                sliders.push_back({{"scene", scene},
                                   {"path", path},
                                   {"value", slider->value()},
                                   {"shown", slider->isActiveAndEnabled()}});
        }
        json children = json::array();
        // Depth first: a parent's own texts and sliders enter the flat lists before those of its
        // children.
        for (const engine::Transform* child : transform.children())
            children.push_back(Object(scene, *child));
        return {{"name", object.name},
                {"path", path},
                {"tag", object.tag},
                {"layer", object.layer()},
                {"activeSelf", object.activeSelf()},
                {"activeInHierarchy", object.activeInHierarchy()},
                {"position", Vector(transform.position())},
                {"rotation", Vector(transform.eulerAngles())},
                {"scale", Vector(transform.lossyScale())},
                {"components", components},
                {"children", children}};
    }

    json Scene(const engine::Scene& scene, bool persistent) {
        json objects = json::array();
        for (const engine::Transform* root : scene.roots())
            objects.push_back(Object(scene.name(), *root));
        return {{"name", scene.name()}, {"persistent", persistent}, {"objects", objects}};
    }
};

template <typename T>
json Shows(const engine::Ref<T>& screen) {
    // Null means that no screen is assigned, which a reader can tell apart from false, a screen
    // that is assigned but hidden.
    if (!screen) return nullptr;
    // A Ref to the object itself is asked directly; a Ref to a component has to go through its
    // object. The branch is chosen at compile time, since neither call exists on the other type.
    if constexpr (std::is_same_v<T, engine::SceneObject>)
        return screen->activeInHierarchy();
    else
        return screen->gameObject().activeInHierarchy();
}

// The screens the game's screen manager switches, and whether each shows.
json Screens() {
    const com::bramvik::game::UImanager* screens =
        com::bramvik::game::UImanager::instance.get().get();
    // Without a screen manager the whole "screens" entry is null, not an object of nulls.
    if (!screens) return nullptr;
    return {{"homeScreen", Shows(screens->homeScreen)},
            {"inGameScreen", Shows(screens->inGameScreen)},
            {"gameOverScreen", Shows(screens->gameOverScreen)},
            {"winScreen", Shows(screens->winScreen)},
            {"loseScreen", Shows(screens->loseScreen)}};
}

}  // namespace

json SceneDump::Read() {
    engine::World& world = engine::World::Get();
    Reader reader;
    json scenes = json::array();
    for (const auto& scene : world.scenes())
        scenes.push_back(reader.Scene(*scene, false));
    // The persistent scene is asked for separately and comes last, marked so that its objects can
    // be told from those of the loaded scenes.
    scenes.push_back(reader.Scene(world.persistentScene(), true));

    json prefs = json::object();
    for (const auto& [key, value] : engine::Preferences::All())
        prefs[key] = value;
    const engine::Scene* active = world.activeScene();
    // The reader's lists are copied here, so this has to stay after the last call of reader.Scene.
    return {{"format", "moodgrid scene dump"},
            {"version", version},
            {"frame", engine::Time::frameCount()},
            {"time", engine::Time::timeAsDouble()},
            {"timeScale", engine::Time::timeScale()},
            {"activeScene", active ? json(active->name()) : json(nullptr)},
            {"scenes", scenes},
            {"texts", reader.texts},
            {"sliders", reader.sliders},
            {"screens", Screens()},
            {"prefs", prefs}};
}

std::string SceneDump::Save(const json& dump, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << dump.dump(1) << '\n';
    // Flushed before the check, so that a failed write of buffered data shows in the stream's
    // state. A file that could not be opened fails the same check, as the error state stays set.
    out.flush();
    return out ? std::string() : "cannot write the scene dump " + file.string();
}
