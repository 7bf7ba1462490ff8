#pragma once
// The world: every loaded scene, its objects and components, and the frame function
// that drives them. One world per process, like the host engine a phone game runs in.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routines/RoutineRunner.h"

namespace engine {

class Component;
class Scene;
class SceneObject;
class Transform;

class World {
  public:
    static World& Get();

    // Runs one frame; see the order written down at its definition.
    void Frame(float unscaledDelta);

    // Edit mode: scenes are built for editing, not played (see World::Frame). No Awake,
    // OnEnable, Start or per-frame call of play, no physics, routines or tweens; the
    // types declared as acting while editing get EditorUpdate from EditorFrame.
    void SetEditing(bool editing) { editing_ = editing; }
    bool editing() const { return editing_; }
    // One editor update: EditorUpdate of every enabled component on an active object of
    // a type that acts while editing (hierarchy order), then deferred destruction.
    void EditorFrame();
    // Play from edit mode: the loaded scenes step aside, untouched and out of reach of
    // every pass, search and teardown, while play runs on copies of them; bringing them
    // back (once the copies are unloaded) restores them and the active scene as they were.
    void SetScenesAside();
    void BringScenesBack();
    const std::vector<std::unique_ptr<Scene>>& scenesAside() const { return aside_; }

    // The application went to the background (paused) or came back: OnApplicationPause
    // of every enabled component on an active object, in every loaded scene and the
    // persistent one (hierarchy order, as VisitComponents walks them). Only a change
    // calls: pausing twice calls once. Between frames only, never from inside one.
    void ApplicationPause(bool paused);
    bool applicationPaused() const { return applicationPaused_; }

    // Where later systems plug into the frame. Each stays empty until its system
    // installs itself; the frame skips an empty one.
    std::function<void(float step)> physicsStep;  // one fixed physics step
    std::function<void()> tweenStep;              // advance every tween
    std::function<void()> sceneLoadStep;          // complete the scene loads that are due

    // A new object under parent, or a root of the given scene (the active one by default).
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr,
                              Scene* scene = nullptr);
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);
    // Moves a root object to the persistent scene, which no load replaces.
    void DontDestroyOnLoad(SceneObject& object);

    // Scenes in load order; the persistent scene is kept apart and is never active.
    Scene& CreateScene(std::string name);
    // Tears a scene down: OnDisable and OnDestroy of its objects, then it is gone.
    void UnloadScene(Scene& scene);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene& persistentScene() { return *persistent_; }
    // Holds the loaded templates (under an inactive root), outside every loaded scene.
    Scene& templateScene() { return *templates_; }
    Scene* activeScene() const { return active_; }
    void SetActiveScene(Scene& scene) { active_ = &scene; }
    Scene* FindScene(std::string_view name) const;
    bool tearingDown() const { return tearingDown_ > 0; }

    // Components of the loaded scenes in scene load order, then hierarchy order (the
    // persistent scene last), until visit returns false.
    void VisitComponents(bool includeInactive, const std::function<bool(Component&)>& visit) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag) const;

    // Objects made in a batch (a scene load, a copy) get no Awake or OnEnable until the
    // batch ends; then those run over the given roots' components by creation order of
    // their types (see below), and within one order in hierarchy order.
    void BeginBatch() { batchDepth_++; }
    void EndBatch(const std::vector<SceneObject*>& roots);

    // The declared creation order of a component type (set where the type is registered):
    // within one batch, components of a lower order get their Awake and OnEnable before
    // those of a higher one. A type that declares none is 0; order 0 removes a declaration.
    void SetCreationOrder(std::type_index type, int order);
    int CreationOrderOf(const Component& component) const;

    RoutineRunner& routines() { return routines_; }
    std::size_t componentCount() const { return componentCount_; }

    // Unloads every scene, the persistent one last, as a quitting player does: every
    // OnDisable and OnDestroy runs (late saves are stored). Time and statics are kept.
    void UnloadEverything();

    // Destroys every scene (their OnDisable and OnDestroy run), then resets time and
    // every registered static: a fresh run.
    void Reset();

    // Called by SceneObject, Transform and Component.
    void Attach(SceneObject& object, std::unique_ptr<Component> component);
    void SetActive(SceneObject& object, bool active);
    void SetEnabled(Component& component, bool enabled);
    void Reparent(SceneObject& object, Transform* parent);
    std::vector<Transform*>& RootList(SceneObject& object);

  private:
    World();
    ~World();

    bool lifecycleHeld() const { return batchDepth_ > 0 || editing_; }
    void StartPass();
    void FixedSteps();
    void UpdatePass();
    void LateUpdatePass();
    void DestroyPending();

    void Awaken(SceneObject& object);
    void Deactivate(SceneObject& object);
    void RefreshActive(SceneObject& object);
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    void TearDown(Component& component);
    void Compact();
    void Bury(std::unique_ptr<Object> destroyed);
    void FreeGraveyard();

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    Scene* active_ = nullptr;
    int nextSceneHandle_ = 1;

    // Components in creation order; a removed one leaves a hole until the next compaction.
    // One bit per place says the component may be able to run: it is set whenever one
    // becomes started, enabled or active, and cleared when a pass finds it cannot run, so
    // a pass skips the waiting ones (inactive templates, pooled objects) a word at a time.
    struct ComponentList {
        std::vector<Component*> items;
        std::vector<std::uint64_t> mayRun;
        std::size_t holes = 0;
        void Add(Component& component, std::uint32_t Component::*index);
        void Remove(Component& component, std::uint32_t Component::*index);
        void MarkMayRun(Component& component, std::uint32_t Component::*index);
        // The next place at or after `from` whose bit is set, or `end`.
        std::size_t NextMayRun(std::size_t from, std::size_t end) const;
        void ClearMayRun(std::size_t at) { mayRun[at / 64] &= ~(std::uint64_t{1} << at % 64); }
        void Compact(std::uint32_t Component::*index);
        void Clear();
    };
    // Marks the component in both passes' lists: it may be able to run now.
    void MarkMayRun(Component& component);
    // Calls run on each started, enabled component on an active object of the list.
    template <typename Run>
    void RunPass(ComponentList& list, bool Component::*wants, std::uint32_t Component::*index,
                 Run run);
    void Unlist(Component& component);

    std::size_t componentCount_ = 0;  // attached and not yet destroyed
    ComponentList updates_;           // those whose Update is their own (the default one leaves)
    ComponentList lateUpdates_;       // likewise for LateUpdate
    std::vector<ObjectHandle> pendingStart_;  // creation order
    bool startDirty_ = false;                 // something was added, activated or enabled
    std::vector<ObjectHandle> pendingDestroy_;
    // Destroyed objects and components: absent to every Ref, but kept readable until the
    // next physics step has told the trigger volumes they left.
    std::vector<std::unique_ptr<Object>> graveyard_;
    RoutineRunner routines_;
    double fixedAccumulator_ = 0;
    int batchDepth_ = 0;
    std::unordered_map<std::type_index, int> creationOrders_;  // only the declared ones
    int tearingDown_ = 0;
    bool editing_ = false;
    std::vector<std::unique_ptr<Scene>> aside_;  // the edited scenes while play runs
    Scene* asideActive_ = nullptr;
    bool applicationPaused_ = false;
};

}  // namespace engine
