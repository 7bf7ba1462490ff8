#pragma once
// A behaviour attached to a scene object. The engine calls the lifecycle methods:
//   Awake       once, when the object is first active in the hierarchy
//   OnEnable    right after Awake, and at every later enable
//   Start       once, at the start of the first frame in which it is enabled
//   Update      every frame;  LateUpdate  after every frame's updates
//   OnDisable   when the component or its object is disabled
//   OnDestroy   once, when destroyed (only if it had its Awake)
// In edit mode (World::SetEditing) none of these run; types declared as acting while
// editing get EditorUpdate on every editor update instead.
// The frame order and its rules are written down with World::Frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class SceneObject;
class Transform;
class Routine;
struct RoutineHandle;

class Component : public Object {
  public:
    ~Component() override;

    SceneObject& gameObject() const { return *object_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;  // defined inline in SceneObject.h

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Starts a routine on this component: its body runs at once up to its first wait.
    // Refused, with an error, while the object is inactive.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle routine);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The default Update and LateUpdate take the component out of their pass, so that
    // components without them cost nothing per frame.
    virtual void Update() { wantsUpdate_ = false; }
    virtual void LateUpdate() { wantsLateUpdate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The edit-time step: on every editor update while the world is in edit mode, for
    // types declared as acting while editing (at registration), enabled, on an active
    // object. Play's own steps never run in edit mode.
    virtual void EditorUpdate() {}
    static void DeclareActsWhileEditing(std::type_index type);
    static bool ActsWhileEditing(std::type_index type);
    // Trigger volumes on this object report the colliders that enter, stay in (every
    // fixed step) and leave them. A collider that left because it was destroyed can
    // still be read during its leave.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroyRequested() const { return destroyRequested_; }

    // Destruction (deferred to the end of the frame, or immediate) and finding.
    static void Destroy(SceneObject& object);
    static void Destroy(Component& component);
    static void DestroyImmediate(SceneObject& object);
    static void DestroyImmediate(Component& component);
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <typename T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  protected:
    Component() = default;

  private:
    friend class World;
    friend class SceneObject;

    // The object's layer changed (components that cache it, the colliders, hear of it).
    virtual void OnLayerChanged() {}

    // The flags a frame pass reads come first, next to the vtable pointer, so that the
    // pass touches one cache line per component.
    bool enabled_ = true;
    bool objectActive_ = false;  // the object's activeInHierarchy, kept by the world
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool destroyRequested_ = false;
    bool wantsUpdate_ = true;
    bool wantsLateUpdate_ = true;
    bool counted_ = false;  // in the world's count of live components
    SceneObject* object_ = nullptr;
    // Places in the world's creation-ordered lists: those with an Update, those with a
    // LateUpdate.
    std::uint32_t updateIndex_ = 0;
    std::uint32_t lateUpdateIndex_ = 0;
};

}  // namespace engine

#include "engine/core/Transform.h"
