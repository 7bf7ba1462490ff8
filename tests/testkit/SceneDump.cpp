#include "tests/testkit/SceneDump.h"

#include <cmath>
#include <functional>
#include <string>
#include <typeindex>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/ReferenceNaming.h"
#include "engine/data/TypeRegistry.h"

namespace testkit {

namespace {

// Where an object stands: the sibling indices from its root down ("3/0/2"), and the type of
// a component on it; names alone would not tell two copies of one template apart.
std::string Place(const engine::Object* object) {
    std::string type;
    if (const auto* component = dynamic_cast<const engine::Component*>(object)) {
        // A Transform adds no type, so a reference to it reads the same as one to its object.
        if (!dynamic_cast<const engine::Transform*>(component)) type = ":" + component->TypeName();
        object = &component->gameObject();
    }
    // A component was replaced by its object above, so what fails here is some other kind of
    // engine object and has no place in a hierarchy.
    const auto* at = dynamic_cast<const engine::SceneObject*>(object);
    if (!at) return "?";
    std::string path;
    // Climbs from the object to its root, putting each index in front: 2, then 0/2, then 3/0/2.
    for (const engine::Transform* t = &at->transform(); t; t = t->parent())
        path = std::to_string(t->GetSiblingIndex()) + (path.empty() ? "" : "/") + path;
    return path + type;
}

}  // namespace

engine::Json SceneDump(const engine::Scene& scene) {
    const engine::ReferenceNaming naming(Place);
    engine::Json dump = engine::Json::array();
    std::function<void(const engine::SceneObject&, const std::string&)> walk =
        [&](const engine::SceneObject& object, const std::string& path) {
            const engine::Transform& t = object.transform();
            engine::Json entry = {{"path", path},
                                  {"active", object.activeSelf()},
                                  {"tag", object.tag},
                                  {"layer", object.layer()}};
            for (int i = 0; i < 3; ++i) {
                entry["position"].push_back(std::round(t.localPosition()[i] * 1e4) / 1e4);
                entry["angles"].push_back(std::round(t.localEulerAngles()[i] * 1e3) / 1e3);
                entry["scale"].push_back(std::round(t.localScale()[i] * 1e4) / 1e4);
            }
            for (const auto& component : object.components()) {
                const auto& held = *component;
                const engine::TypeInfo* info =
                    engine::TypeRegistry::Find(std::type_index(typeid(held)));
                entry["components"].push_back({info ? info->name : component->TypeName(),
                                               info ? engine::TypeRegistry::WriteFields(
                                                          *info, info->fromComponent(*component))
                                                    : engine::Json()});
            }
            dump.push_back(entry);
            for (engine::Transform* child : t.children())
                walk(child->gameObject(), path + "/" + child->gameObject().name);
        };
    for (engine::Transform* root : scene.roots())
        walk(root->gameObject(), root->gameObject().name);
    return dump;
}

}  // namespace testkit
