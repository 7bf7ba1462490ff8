/*
 * Handles the changes to a scene object that others must hear of: activation and new components go
 * through the World, and a layer change is passed to the object's components.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"

namespace engine {

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}

SceneObject::~SceneObject() = default;

void SceneObject::ForgetLookups() {
    // Ancestors are included because their searches cover this object too. Clearing the type is
    // enough, since a kept lookup is used only when its type matches.
    for (Transform* t = transform_; t; t = t->parent())
        t->gameObject().lookup_.type = nullptr;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer {} of '{}' is outside 0 to 31; it stays {}", layer, name, layer_);
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    for (const auto& component : components_)
        component->OnLayerChanged();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;  // the common case: a per-frame call that changes nothing
    World::Get().SetActive(*this, active);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    // Taken before the move, which leaves `component` empty.
    Component& attached = *component;
    World::Get().Attach(*this, std::move(component));
    return attached;
}

}  // namespace engine
