/*
 * Builds the objects of a scene or template document in a scene and reports faults through a
 * DataContext. For each entry BuildObject creates an object or instantiates a template, then
 * applies the object's own keys, components, children, overrides and id, in that order. Most
 * faults cost only the key, component or child concerned, and the rest is still built. References
 * are resolved once at the end of Build, when the ids of the whole document have been registered.
 */
#include "engine/data/SceneLoader.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/NameSuggestion.h"
#include "engine/data/ObjectOrigin.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {

// The keys ReadObjectKeys accepts without complaint. It applies only some of them itself: "id",
// "components", "children", "template" and "set" are handled in BuildObject, so a new key needs an
// entry here and code in one of the two.
const char* const kObjectKeys[] = {"name",       "id",       "tag",      "layer",
                                   "active",     "position", "rotation", "scale",
                                   "components", "children", "template", "set"};

bool IsObjectKey(const std::string& key) {
    for (const char* known : kObjectKeys)
        if (key == known) return true;
    return false;
}

// The child at a path of names below the object ("Body/Label").
SceneObject* FindPath(SceneObject& object, std::string_view path) {
    SceneObject* at = &object;
    // Takes one name off the front per turn: "Body/Label" finds "Body", then "Label" below it,
    // then stops on the empty path. An empty path gives the object itself, and a name not found
    // gives none.
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        Transform* child = at->transform().Find(path.substr(0, slash));
        at = child ? &child->gameObject() : nullptr;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

// Walks the tree as it stands at the call, so children must be in place and named first. With the
// id "table", a child "Leg" becomes "table/Leg" and its own child "Foot" becomes "table/Leg/Foot".
void RegisterIds(SceneObject& object, const std::string& id, DataContext& context) {
    context.AddId(id, object);
    // "#id/Child/Grandchild" names the object's descendants.
    std::function<void(SceneObject&, const std::string&)> addChildren =
        [&](SceneObject& parent, const std::string& prefix) {
            for (Transform* child : parent.transform().children()) {
                const std::string childId = prefix + "/" + child->gameObject().name;
                context.AddPath(childId, child->gameObject());
                addChildren(child->gameObject(), childId);
            }
        };
    addChildren(object, id);
}

}  // namespace

std::vector<SceneObject*> SceneLoader::Build(const JsonDocument& document, Scene& scene,
                                             Transform* parent) {
    DataContext context(document);
    std::vector<SceneObject*> roots;
    const Json& root = document.root();
    // An "objects" that is not a list fails this test, so without an "object" key it ends in the
    // error about the expected shape.
    if (root.is_object() && root.contains("objects") && root["objects"].is_array()) {
        DataContext::Scope scope(context, "objects", "objects");
        const Json& objects = root["objects"];
        // An entry that cannot be built gives none and is left out of the result, while the
        // entries after it are still built.
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (SceneObject* object =
                    BuildObject(objects[i], std::to_string(i), scene, parent, context))
                roots.push_back(object);
    } else if (root.is_object() && root.contains("object")) {
        if (SceneObject* object = BuildObject(root["object"], "object", scene, parent, context))
            roots.push_back(object);
    } else {
        context.Error(
            "expected {\"objects\": [...]} (a scene) or {\"object\": {...}} (a template)");
    }
    if (root.is_object()) {
        for (const auto& [key, value] : root.items()) {
            if (key == "objects" || key == "object") continue;
            DataContext::Scope scope(context, key, key);
            context.Error("unknown key of a scene file");
        }
    }
    // Must come after all objects are built, since a field may refer to an id that stands further
    // down in the file.
    context.ResolveReferences();
    return roots;
}

SceneObject* SceneLoader::BuildObject(const Json& entry, const std::string& pointer, Scene& scene,
                                      Transform* parent, DataContext& context) {
    // A name that is not a text is reported when the keys are read; here it is just unnamed.
    const auto named = entry.is_object() ? entry.find("name") : entry.end();
    const std::string name =
        named != entry.end() && named->is_string() ? named->get<std::string>() : std::string();
    // A nameless placement is named by its template and the line it stands on, so that the
    // fifth of five unnamed pizzas can be told from the others.
    std::string display = name.empty() ? "(unnamed)" : name;
    if (name.empty() && entry.is_object() && entry.contains("template") &&
        entry["template"].is_string())
        display = fmt::format("({} at line {})", entry["template"].get<std::string>(),
                              context.LineBelow(pointer));
    DataContext::Scope scope(context, display, pointer);
    if (!entry.is_object()) {
        context.Error("expected an object");
        return nullptr;
    }
    SceneObject* object = nullptr;
    if (entry.contains("template")) {
        DataContext::Scope field(context, "template", "template");
        if (!entry["template"].is_string()) {
            context.Error("expected a template path");
            return nullptr;
        }
        // The template's object is made first and the entry's keys are applied on top of it below,
        // so a placement can change the name, position and so on that it got from the template.
        object = Instantiate(entry["template"].get<std::string>(), parent, &scene);
        if (!object) {
            const std::string path = entry["template"].get<std::string>();
            context.Error(fmt::format("no template '{}'{}", path,
                                      NameSuggestion::For(path, NameSuggestion::TemplatePaths())));
            return nullptr;
        }
        ObjectOrigin::SetTemplate(*object, entry["template"].get<std::string>());
    } else {
        object = &World::Get().CreateObject(name.empty() ? "Object" : name, parent, &scene);
    }
    // Runs before the id is registered, because RegisterIds builds the paths of descendants from
    // their names, and those are set here.
    ReadObjectKeys(entry, *object, context);
    if (entry.contains("components")) {
        DataContext::Scope field(context, "", "components");
        const Json& components = entry["components"];
        if (!components.is_array()) {
            // Only the component list is given up: the object stays, and its children, overrides
            // and id are still read.
            context.Error("expected a list of components");
        } else {
            for (std::size_t i = 0; i < components.size(); ++i)
                ReadComponent(components[i], std::to_string(i), *object, context);
        }
    }
    if (entry.contains("children")) {
        DataContext::Scope field(context, "", "children");
        const Json& children = entry["children"];
        if (!children.is_array()) {
            context.Error("expected a list of objects");
        } else {
            // The results are not needed: a child hangs below this object's transform and is not
            // one of the roots Build returns. The recursion goes no deeper than the document
            // nests.
            for (std::size_t i = 0; i < children.size(); ++i)
                BuildObject(children[i], std::to_string(i), scene, &object->transform(), context);
        }
    }
    // Comes after components and children, so an override can also reach those that this entry
    // added itself, not just the template's.
    if (entry.contains("set")) {
        DataContext::Scope field(context, "set", "set");
        ApplyOverrides(entry["set"], *object, context);
    }
    // Left until the children exist, as RegisterIds gives each descendant a path below this id.
    // The ids of the children themselves were registered earlier, within their own BuildObject
    // calls.
    if (entry.contains("id")) {
        DataContext::Scope field(context, "id", "id");
        if (entry["id"].is_string() && !entry["id"].get<std::string>().empty()) {
            RegisterIds(*object, entry["id"].get<std::string>(), context);
            ObjectOrigin::SetId(*object, entry["id"].get<std::string>());
        } else
            context.Error("expected an id text");
    }
    return object;
}

void SceneLoader::ReadObjectKeys(const Json& entry, SceneObject& object, DataContext& context) {
    // nlohmann::json holds its keys sorted, so they are applied in alphabetical order ("active"
    // before "name") and not as written in the file. No branch may count on the file's order.
    for (const auto& [key, value] : entry.items()) {
        DataContext::Scope scope(context, key, key);
        if (!IsObjectKey(key)) {
            context.Error("unknown key of an object");
        } else if (key == "name") {
            FieldTraits<std::string>::Read(value, object.name, context);
        } else if (key == "tag") {
            FieldTraits<std::string>::Read(value, object.tag, context);
        } else if (key == "layer") {
            // Read into a local so that the range is checked before the object changes: 32 is
            // reported, and the object keeps the layer it had.
            int layer = object.layer();
            FieldTraits<int>::Read(value, layer, context);
            if (layer < 0 || layer > 31)
                context.Error("expected a layer from 0 to 31");
            else
                object.SetLayer(layer);
        } else if (key == "active") {
            bool active = object.activeSelf();
            FieldTraits<bool>::Read(value, active, context);
            object.SetActive(active);  // inside the batch: no callbacks yet
        } else if (key == "position") {
            // Starts from the present position, so whatever the read leaves untouched keeps its
            // value. Rotation and scale below work the same way.
            glm::vec3 position = object.transform().localPosition();
            FieldTraits<glm::vec3>::Read(value, position, context);
            object.transform().SetLocalPosition(position);
        } else if (key == "rotation") {
            glm::quat rotation = object.transform().localRotation();
            FieldTraits<glm::quat>::Read(value, rotation, context);
            object.transform().SetLocalRotation(rotation);
        } else if (key == "scale") {
            glm::vec3 scale = object.transform().localScale();
            FieldTraits<glm::vec3>::Read(value, scale, context);
            object.transform().SetLocalScale(scale);
        }
    }
}

void SceneLoader::ReadComponent(const Json& entry, const std::string& pointer, SceneObject& object,
                                DataContext& context) {
    // Tested before the scope is opened, because the component's type name serves as the scope's
    // name in messages. An entry without a usable type goes by "(component)".
    const bool shaped = entry.is_object() && entry.contains("type") && entry["type"].is_string();
    const std::string type = shaped ? entry["type"].get<std::string>() : "(component)";
    DataContext::Scope scope(context, type, pointer);
    if (!shaped) {
        context.Error("expected a component {\"type\": \"Name\", fields...}");
        return;
    }
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info || info->kind != TypeKind::Component) {
        context.Error(fmt::format("unknown component type '{}'{}", type,
                                  NameSuggestion::For(type, NameSuggestion::ComponentTypes())));
        return;
    }
    std::unique_ptr<Component> owned = info->createComponent();
    // Taken before `owned` is moved into the object. The move hands over the pointer and leaves
    // the component where it is, so this reference and `fields` stay good afterwards.
    Component& component = *owned;
    void* fields = info->fromComponent(component);
    TypeRegistry::NameReferences(*info, fields);
    object.Attach(std::move(owned));
    // The keys listed at the end are not fields of the type: "type" was used above, and "enabled"
    // and "id" are read below.
    TypeRegistry::ReadFields(*info, fields, entry, context, {"type", "id", "enabled"});
    if (entry.contains("enabled")) {
        DataContext::Scope field(context, "enabled", "enabled");
        bool enabled = true;
        FieldTraits<bool>::Read(entry["enabled"], enabled, context);
        component.SetEnabled(enabled);
    }
    if (entry.contains("id")) {
        DataContext::Scope field(context, "id", "id");
        if (entry["id"].is_string() && !entry["id"].get<std::string>().empty()) {
            // The id names the component itself, not its object, so there are no descendant paths
            // to add as RegisterIds does.
            context.AddId(entry["id"].get<std::string>(), component);
            ObjectOrigin::SetId(component, entry["id"].get<std::string>());
        } else
            context.Error("expected an id text");
    }
}

void SceneLoader::ApplyOverrides(const Json& overrides, SceneObject& instance,
                                 DataContext& context) {
    if (!overrides.is_object()) {
        context.Error("expected {\"[Child/Path/]ComponentType\": {field: value}}");
        return;
    }
    // A faulty override is reported and skipped with `continue`, so the remaining ones are still
    // applied.
    for (const auto& [target, fields] : overrides.items()) {
        DataContext::Scope scope(context, target, target);
        // The last slash parts the child path from the type: "Body/Label/Text" means the component
        // Text on the child "Body/Label". Without a slash the component is sought on the instance
        // itself.
        const auto slash = target.rfind('/');
        const std::string typeName = slash == std::string::npos ? target : target.substr(slash + 1);
        SceneObject* object =
            slash == std::string::npos ? &instance : FindPath(instance, target.substr(0, slash));
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!object) {
            context.Error("the template has no such child");
            continue;
        }
        if (!info || info->kind != TypeKind::Component) {
            context.Error(
                fmt::format("unknown component type '{}'{}", typeName,
                            NameSuggestion::For(typeName, NameSuggestion::ComponentTypes())));
            continue;
        }
        Component* component = nullptr;
        for (const auto& candidate : object->components()) {
            const Component& held = *candidate;  // typeid of a plain reference: no call in it
            // Compares the exact dynamic type, so a component of a derived class does not match
            // its base's name. The loop runs to the end, so of two components of the same type the
            // later one is taken.
            if (std::type_index(typeid(held)) == info->type) component = candidate.get();
        }
        if (!component) {
            context.Error(fmt::format("'{}' has no {}", object->name, typeName));
            continue;
        }
        if (!fields.is_object()) {
            context.Error("expected {field: value}");
            continue;
        }
        // Writes into the component already on the object. Unlike ReadComponent, nothing here
        // handles "enabled" or "id".
        TypeRegistry::ReadFields(*info, info->fromComponent(*component), fields, context);
    }
}

}  // namespace engine
