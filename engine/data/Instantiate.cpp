/*
 * Copies object trees in two passes over shared state. CopyTree creates the objects and components
 * and notes each original with its copy in an ObjectMap; CopyComponentFields then fills the
 * fields, using the finished map to redirect references. Both passes run inside one World batch,
 * which is closed with the new roots.
 */
#include "engine/data/Instantiate.h"

#include <typeindex>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/Templates.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {

// Carried from the first pass to the second, so the type is looked up once. It owns nothing: the
// copy belongs to its new object.
struct Copy {
    const Component* original;
    Component* copy;
    const TypeInfo* info;
};

SceneObject& CopyTree(const SceneObject& original, Transform* parent, Scene* scene,
                      ObjectMap& copies, std::vector<Copy>& components) {
    World& world = World::Get();
    SceneObject& object = world.CreateObject(original.name, parent, scene);
    object.tag = original.tag;
    object.SetLayer(original.layer());
    object.SetActive(original.activeSelf());
    const Transform& from = original.transform();
    Transform& to = object.transform();
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    // Object and transform are entered separately, since a reference may point at either.
    copies[&original] = &object;
    copies[&from] = &to;
    for (const auto& owned : original.components()) {
        const Component& component = *owned;
        // CreateObject already made the transform and its values were set above.
        if (&component == &from) continue;
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(component)));
        if (!info || info->kind != TypeKind::Component) {
            Log::Error("Instantiate: {} on '{}' is not a registered component and is not copied",
                       component.TypeName(), original.name);
            // A skipped component gets no entry in the map, so references to it are not
            // redirected.
            continue;
        }
        std::unique_ptr<Component> made = info->createComponent();
        // Stays valid after the move below, which hands over ownership but does not relocate the
        // component.
        Component& copy = *made;
        TypeRegistry::NameReferences(*info, info->fromComponent(copy));
        object.Attach(std::move(made));
        copy.SetEnabled(component.enabled());
        copies[&component] = &copy;
        components.push_back({&component, &copy, info});
    }
    for (Transform* child : from.children())
        CopyTree(child->gameObject(), &to, scene, copies, components);
    return object;
}

// Fields once every copy exists, so that references inside the copied trees are remapped.
void CopyComponentFields(const std::vector<Copy>& components, const ObjectMap& copies) {
    for (const Copy& c : components) {
        // The const_cast is there only because fromComponent takes a mutable component; the
        // original is the source of the copy.
        TypeRegistry::CopyFields(*c.info,
                                 c.info->fromComponent(const_cast<Component&>(*c.original)),
                                 c.info->fromComponent(*c.copy), copies);
    }
}

}  // namespace

SceneObject& Instantiate(const SceneObject& original, Transform* parent, Scene* scene) {
    World& world = World::Get();
    world.BeginBatch();
    ObjectMap copies;
    std::vector<Copy> components;
    SceneObject& root = CopyTree(original, parent, scene, copies, components);
    CopyComponentFields(components, copies);
    // Comes after the fields are filled, so that Awake and OnEnable see complete components.
    world.EndBatch({&root});
    return root;
}

std::vector<SceneObject*> InstantiateRoots(const std::vector<Transform*>& originals, Scene& scene) {
    World& world = World::Get();
    world.BeginBatch();
    // One map for all roots: with a map for each, a reference from one root to another would still
    // point at the original.
    ObjectMap copies;
    std::vector<Copy> components;
    std::vector<SceneObject*> roots;
    for (const Transform* original : originals)
        roots.push_back(&CopyTree(original->gameObject(), nullptr, &scene, copies, components));
    // Waits until the loop has copied the last root, because an early root may refer to a later
    // one.
    CopyComponentFields(components, copies);
    world.EndBatch(roots);
    return roots;
}

SceneObject* Instantiate(std::string_view templatePath, Transform* parent, Scene* scene) {
    SceneObject* original = Templates::Get(templatePath);
    return original ? &Instantiate(*original, parent, scene) : nullptr;
}

}  // namespace engine
