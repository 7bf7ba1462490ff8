#pragma once
// A node of the scene: name, tag, layer, active flag, a transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class SceneObject final : public Object {
  public:
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";

    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0 to 31

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs Awake and OnEnable of the components that become active before it
    // returns; deactivating runs OnDisable and stops their routines.
    void SetActive(bool active);
    bool CompareTag(std::string_view other) const { return tag == other; }
    bool destroyRequested() const { return destroyRequested_; }

    // Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    Component& Attach(std::unique_ptr<Component> component);

    template <typename T>
    T* GetComponent() const {
        for (const auto& component : components_)
            if (auto* found = As<T>(component.get())) return found;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_)
            if (auto* match = As<T>(component.get())) found.push_back(match);
        return found;
    }
    // Depth first, this object included; inactive objects are passed over unless asked.
    // The last answer is kept until a component or child is added or removed here or
    // below, or something here or below is switched on or off (trigger calls ask this of
    // the same objects every physics step).
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (lookup_.type == &typeid(T) && lookup_.includeInactive == includeInactive)
            return static_cast<T*>(lookup_.found);
        T* found = nullptr;
        VisitTree(includeInactive, [&](const SceneObject& object) {
            found = object.GetComponent<T>();
            return found == nullptr;
        });
        lookup_ = {&typeid(T), includeInactive, found};
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitTree(includeInactive, [&](const SceneObject& object) {
            for (T* match : object.GetComponents<T>())
                found.push_back(match);
            return true;
        });
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Grows whenever a component is added or removed (for whoever keeps a list of them).
    std::uint32_t componentsStamp() const { return componentsStamp_; }

  private:
    friend class World;
    explicit SceneObject(std::string objectName);

    // The component as a T, or null. A final class has no subclasses, so its exact type
    // decides, at a fraction of a dynamic_cast's cost (characters look for an object's
    // behaviour on every trigger call).
    template <typename T>
    static T* As(Component* component) {
        if constexpr (std::is_final_v<T>)
            return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
        else
            return dynamic_cast<T*>(component);
    }

    // Calls visit on this object and its descendants, depth first, until it returns false.
    template <typename Visit>
    bool VisitTree(bool includeInactive, Visit&& visit) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visit(*this)) return false;
        for (Transform* child : transform_->children())
            if (!child->gameObject().VisitTree(includeInactive, visit)) return false;
        return true;
    }

    // What this object's tree holds changed: the kept lookups of it and of its ancestors
    // are forgotten.
    void ForgetLookups();

    // The last GetComponentInChildren: the type asked for and what it found.
    struct Lookup {
        const std::type_info* type = nullptr;
        bool includeInactive = false;
        void* found = nullptr;
    };
    mutable Lookup lookup_;
    std::uint32_t componentsStamp_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
};

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && objectActive_;  // the world keeps objectActive_ with the object's
}

template <typename T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return object_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine

#include "engine/core/World.h"

namespace engine {

template <typename T>
T* Component::FindObjectOfType(bool includeInactive) {
    return static_cast<T*>(World::Get().FindFirstOfType(typeid(T), &IsOfType<T>, includeInactive));
}

template <typename T>
std::vector<T*> Component::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    for (Component* component :
         World::Get().FindAllOfType(typeid(T), &IsOfType<T>, includeInactive))
        found.push_back(static_cast<T*>(component));
    return found;
}

}  // namespace engine
