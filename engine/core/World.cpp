#include "engine/core/World.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace engine {

World& World::Get() {
    static World world;
    return world;
}

World::World()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", 0)),
      templates_(std::make_unique<Scene>("Templates", -1)) {}

// At process exit: frees what is left, without calling into components (the run is
// over; front ends unload their scenes first when the callbacks matter).
World::~World() {
    routines_.Clear();
    graveyard_.clear();
    std::function<void(SceneObject*)> free = [&](SceneObject* object) {
        for (Transform* child : object->transform_->children_)
            free(&child->gameObject());
        delete object;
    };
    auto freeScene = [&](Scene& scene) {
        for (Transform* root : scene.roots_)
            free(&root->gameObject());
        scene.roots_.clear();
    };
    for (auto& scene : scenes_)
        freeScene(*scene);
    freeScene(*persistent_);
    freeScene(*templates_);
}

// One frame. Every pass walks a snapshot: what a callback adds during a pass joins from
// the next frame, and what it destroys or deactivates is skipped.
//
//  1. the front end has written the frame's input, screen size and delta before this call;
//  2. Start of every enabled component on an active object that has not started
//     (creation order), so that no physics step sees a component before its set-up;
//  3. zero or more fixed physics steps (50 a second of scaled time): collider poses,
//     overlaps, then trigger enter / stay / leave in a fixed order;
//  4. Update (creation order);
//  5. routines whose wait is over resume (start order);
//  6. tweens advance (creation order), firing their callbacks;
//  7. LateUpdate (creation order);
//  8. scene loads whose time has come complete; deferred destruction;
//  9. the front end draws, after this call returns.
// Between two frames the front end may report the application paused or resumed
// (ApplicationPause); while paused it runs no frames.
//
// Creation order within one load: a scene load, and an Instantiate of a tree, create all
// their objects first, then run Awake and OnEnable over their components sorted by the
// creation order declared for each type at its registration (lower first; undeclared is
// 0), stably, so that components of one order keep the hierarchy order (depth first, a
// parent before its children). Before each component its object is checked again: an
// earlier Awake may have switched it off (it then wakes when switched on again). So a
// component of a low order can switch parts of its scene off before they ever wake.
// Start, Update and LateUpdate keep the plain creation order of the components; finding
// components by type keeps scene load order, then hierarchy order, whatever the types'
// declared order; a later SetActive(true) wakes the object in hierarchy order.
//
// Edit mode (SetEditing(true)) runs no frames: a scene loaded for editing is built with
// Awake, OnEnable and Start held back, and activating, enabling or moving its objects
// calls nothing. Instead each editor update (EditorFrame) runs:
//  1. EditorUpdate of every enabled component on an active object whose type was
//     declared as acting while editing (hierarchy order, over a snapshot);
//  2. deferred destruction.
// No physics, routines, tweens or game time. Going into play (EditMode::Play) sets the
// edited scenes aside and plays copies of them, loaded as a scene load is; coming back
// unloads the copies, resets the statics and time, and brings the edited scenes back
// exactly as they were, so nothing play did remains.
void World::Frame(float unscaledDelta) {
    assert(!editing_ && "World::Frame in edit mode; call EditorFrame, or leave edit mode first");
    Time::BeginFrame(unscaledDelta);
    StartPass();
    FixedSteps();
    UpdatePass();
    routines_.ResumeDue();
    if (tweenStep) tweenStep();
    LateUpdatePass();
    if (sceneLoadStep) sceneLoadStep();
    DestroyPending();
}

void World::EditorFrame() {
    std::vector<ObjectHandle> handles;
    VisitComponents(false, [&](Component& component) {
        if (Component::ActsWhileEditing(typeid(component))) handles.push_back(component.handle());
        return true;
    });
    for (ObjectHandle handle : handles) {
        auto* component = static_cast<Component*>(Object::Resolve(handle));
        if (!component || component->destroyRequested_ || !component->isActiveAndEnabled())
            continue;
        SafeCall(component, "EditorUpdate", [&] { component->EditorUpdate(); });
    }
    DestroyPending();
    FreeGraveyard();
}

void World::SetScenesAside() {
    assert(aside_.empty() && "scenes are already set aside");
    aside_ = std::move(scenes_);
    scenes_.clear();
    asideActive_ = active_;
    active_ = nullptr;
}

void World::BringScenesBack() {
    while (!scenes_.empty())
        UnloadScene(*scenes_.back());
    scenes_ = std::move(aside_);
    aside_.clear();
    active_ = asideActive_;
    asideActive_ = nullptr;
}

void World::ApplicationPause(bool paused) {
    if (paused == applicationPaused_) return;
    applicationPaused_ = paused;
    // A snapshot, as every pass walks: what a callback adds is not called, what it
    // destroys or switches off is skipped.
    std::vector<ObjectHandle> handles;
    VisitComponents(false, [&](Component& component) {
        handles.push_back(component.handle());
        return true;
    });
    for (ObjectHandle handle : handles) {
        auto* component = static_cast<Component*>(Object::Resolve(handle));
        if (!component || component->destroyRequested_ || !component->awoken_ ||
            !component->isActiveAndEnabled())
            continue;
        SafeCall(component, "OnApplicationPause", [&] { component->OnApplicationPause(paused); });
    }
}

void World::StartPass() {
    // Components waiting on an inactive object cost nothing until something changes.
    if (!startDirty_) return;
    startDirty_ = false;
    const std::size_t count = pendingStart_.size();
    std::vector<ObjectHandle> waiting;
    for (std::size_t i = 0; i < count; ++i) {
        auto* component = static_cast<Component*>(Object::Resolve(pendingStart_[i]));
        if (!component || component->started_ || component->destroyRequested_) continue;
        if (!component->awoken_ || !component->isActiveAndEnabled()) {
            waiting.push_back(pendingStart_[i]);
            continue;
        }
        component->started_ = true;
        MarkMayRun(*component);
        SafeCall(component, "Start", [&] { component->Start(); });
    }
    // Components created during the pass start next frame.
    waiting.insert(waiting.end(), pendingStart_.begin() + static_cast<std::ptrdiff_t>(count),
                   pendingStart_.end());
    pendingStart_ = std::move(waiting);
}

void World::FixedSteps() {
    fixedAccumulator_ += Time::deltaTime();
    constexpr double kTolerance = 1e-6;
    while (fixedAccumulator_ + kTolerance >= Time::fixedDeltaTime) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        if (!physicsStep) continue;
        Time::BeginFixedStep();
        physicsStep(Time::fixedDeltaTime);
        Time::EndFixedStep();
        FreeGraveyard();
    }
}

// Every pass walks the places that were there when it began, reading each component's
// state when its turn comes: what an earlier call switched off is skipped, what it
// switched back on still runs.
template <typename Run>
void World::RunPass(ComponentList& list, bool Component::*wants, std::uint32_t Component::*index,
                    Run run) {
    const std::size_t count = list.items.size();
    for (std::size_t i = list.NextMayRun(0, count); i < count; i = list.NextMayRun(i + 1, count)) {
        // Components lie all over the heap: the next few are fetched while this one runs.
        if (i + 8 < count) {
            const char* ahead = reinterpret_cast<const char*>(list.items[i + 8]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        Component* component = list.items[i];
        if (!component || !component->started_ || component->destroyRequested_ ||
            !component->enabled_ || !component->objectActive_) {
            list.ClearMayRun(i);
            continue;
        }
        run(*component);
        if (!(component->*wants)) list.Remove(*component, index);
    }
}

void World::UpdatePass() {
    RunPass(updates_, &Component::wantsUpdate_, &Component::updateIndex_, [](Component& component) {
        SafeCall(&component, "Update", [&] { component.Update(); });
    });
}

void World::LateUpdatePass() {
    RunPass(lateUpdates_, &Component::wantsLateUpdate_, &Component::lateUpdateIndex_,
            [](Component& component) {
                SafeCall(&component, "LateUpdate", [&] { component.LateUpdate(); });
            });
}

void World::MarkMayRun(Component& component) {
    if (component.wantsUpdate_) updates_.MarkMayRun(component, &Component::updateIndex_);
    if (component.wantsLateUpdate_)
        lateUpdates_.MarkMayRun(component, &Component::lateUpdateIndex_);
}

void World::DestroyPending() {
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!pendingDestroy_.empty()) {
        std::vector<ObjectHandle> pending;
        pending.swap(pendingDestroy_);
        for (ObjectHandle handle : pending) {
            Object* object = Object::Resolve(handle);
            if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
                DestroyNow(*sceneObject);
            else if (auto* component = dynamic_cast<Component*>(object))
                DestroyNow(*component);
        }
    }
    if (!physicsStep) FreeGraveyard();
    Compact();
}

void World::Bury(std::unique_ptr<Object> destroyed) {
    destroyed->ReleaseHandle();
    graveyard_.push_back(std::move(destroyed));
}

void World::FreeGraveyard() {
    graveyard_.clear();
}

// ---- objects ----

SceneObject& World::CreateObject(std::string name, Transform* parent, Scene* inScene) {
    auto* object = new SceneObject(std::move(name));
    Scene* scene = parent ? parent->gameObject().scene_ : inScene ? inScene : active_;
    if (!scene) scene = &CreateScene("Untitled");
    object->scene_ = scene;
    auto transform = std::make_unique<Transform>();
    object->transform_ = transform.get();
    if (parent) {
        object->transform_->parent_ = parent;
        parent->children_.push_back(object->transform_);
    } else {
        scene->roots_.push_back(object->transform_);
    }
    object->activeInHierarchy_ = !parent || parent->gameObject().activeInHierarchy_;
    Attach(*object, std::move(transform));
    return *object;
}

void World::Attach(SceneObject& object, std::unique_ptr<Component> owned) {
    Component& component = *owned;
    component.object_ = &object;
    component.objectActive_ = object.activeInHierarchy_;
    object.components_.push_back(std::move(owned));
    component.counted_ = true;
    componentCount_++;
    if (dynamic_cast<Transform*>(&component)) {
        component.wantsUpdate_ = false;  // transforms are data only
        component.wantsLateUpdate_ = false;
    } else {
        updates_.Add(component, &Component::updateIndex_);
        lateUpdates_.Add(component, &Component::lateUpdateIndex_);
    }
    pendingStart_.push_back(component.handle());
    startDirty_ = true;
    if (!lifecycleHeld() && object.activeInHierarchy_) {
        component.awoken_ = true;
        SafeCall(&component, "Awake", [&] { component.Awake(); });
        if (component.enabled_ && !component.enabledCalled_ && !component.destroyRequested_ &&
            object.activeInHierarchy_) {
            component.enabledCalled_ = true;
            SafeCall(&component, "OnEnable", [&] { component.OnEnable(); });
        }
    }
}

void World::EndBatch(const std::vector<SceneObject*>& roots) {
    assert(batchDepth_ > 0 && "EndBatch without BeginBatch");
    if (--batchDepth_ > 0 || editing_) return;
    startDirty_ = true;
    // Every component of the batch, in hierarchy order, then stably by creation order.
    struct Entry {
        ObjectHandle component;
        int order;
    };
    std::vector<Entry> entries;
    std::function<void(SceneObject&)> collect = [&](SceneObject& object) {
        for (auto& owned : object.components_)
            entries.push_back({owned->handle(), CreationOrderOf(*owned)});
        for (Transform* child : object.transform_->children_)
            collect(child->gameObject());
    };
    for (SceneObject* root : roots)
        collect(*root);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    // Each component's object is checked again when its turn comes: an earlier Awake may
    // have switched it off or destroyed it (what it switched on has woken already).
    for (const Entry& entry : entries) {
        auto* component = static_cast<Component*>(Object::Resolve(entry.component));
        if (!component || component->destroyRequested_) continue;
        SceneObject& object = *component->object_;
        if (!object.activeInHierarchy_ || object.destroyRequested_) continue;
        if (!component->awoken_) {
            component->awoken_ = true;
            SafeCall(component, "Awake", [&] { component->Awake(); });
        }
        component = static_cast<Component*>(Object::Resolve(entry.component));
        if (!component || component->destroyRequested_ || !component->object_->activeInHierarchy_)
            continue;
        if (component->enabled_ && !component->enabledCalled_) {
            component->enabledCalled_ = true;
            SafeCall(component, "OnEnable", [&] { component->OnEnable(); });
        }
    }
}

void World::SetCreationOrder(std::type_index type, int order) {
    if (order == 0)
        creationOrders_.erase(type);
    else
        creationOrders_[type] = order;
}

int World::CreationOrderOf(const Component& component) const {
    if (creationOrders_.empty()) return 0;
    auto found = creationOrders_.find(std::type_index(typeid(component)));
    return found == creationOrders_.end() ? 0 : found->second;
}

// Runs Awake (once) and OnEnable over an object that is now active, then its children.
// Each object is checked again when its turn comes: an earlier Awake may have switched
// it off or destroyed it.
void World::Awaken(SceneObject& object) {
    if (!object.activeInHierarchy_ || object.destroyRequested_) return;
    startDirty_ = true;
    const ObjectHandle self = object.handle();
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* component = object.components_[i].get();
        if (component->destroyRequested_) continue;
        if (!component->awoken_) {
            component->awoken_ = true;
            SafeCall(component, "Awake", [&] { component->Awake(); });
        }
        if (!Object::Resolve(self) || !object.activeInHierarchy_) return;
        if (component->enabled_ && !component->enabledCalled_ && !component->destroyRequested_) {
            component->enabledCalled_ = true;
            SafeCall(component, "OnEnable", [&] { component->OnEnable(); });
        }
        if (!Object::Resolve(self) || !object.activeInHierarchy_) return;
    }
    std::vector<ObjectHandle> children;
    for (Transform* child : object.transform_->children_)
        children.push_back(child->gameObject().handle());
    for (ObjectHandle handle : children)
        if (auto* child = static_cast<SceneObject*>(Object::Resolve(handle))) Awaken(*child);
}

// OnDisable and routine stop over an object that is no longer active, then its children.
void World::Deactivate(SceneObject& object) {
    for (auto& owned : object.components_) {
        Component* component = owned.get();
        routines_.StopAll(*component);
        if (component->enabledCalled_) {
            component->enabledCalled_ = false;
            SafeCall(component, "OnDisable", [&] { component->OnDisable(); });
        }
    }
    for (Transform* child : object.transform_->children_)
        if (!child->gameObject().activeInHierarchy_) Deactivate(child->gameObject());
}

void World::RefreshActive(SceneObject& object) {
    const Transform* parent = object.transform_->parent_;
    const bool wasActive = object.activeInHierarchy_;
    object.activeInHierarchy_ =
        object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    for (auto& component : object.components_) {
        component->objectActive_ = object.activeInHierarchy_;
        if (object.activeInHierarchy_ && !wasActive) MarkMayRun(*component);
    }
    for (Transform* child : object.transform_->children_)
        RefreshActive(child->gameObject());
}

void World::SetActive(SceneObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    const bool wasActive = object.activeInHierarchy_;
    object.activeSelf_ = active;
    RefreshActive(object);
    if (lifecycleHeld() || wasActive == object.activeInHierarchy_) return;
    if (object.activeInHierarchy_)
        Awaken(object);
    else
        Deactivate(object);
}

void World::SetEnabled(Component& component, bool enabled) {
    if (component.enabled_ == enabled) return;
    component.enabled_ = enabled;
    startDirty_ = startDirty_ || enabled;
    if (enabled) MarkMayRun(component);
    if (lifecycleHeld() || !component.object_->activeInHierarchy_ || !component.awoken_) return;
    if (enabled && !component.enabledCalled_ && !component.destroyRequested_) {
        component.enabledCalled_ = true;
        SafeCall(&component, "OnEnable", [&] { component.OnEnable(); });
    } else if (!enabled && component.enabledCalled_) {
        component.enabledCalled_ = false;
        SafeCall(&component, "OnDisable", [&] { component.OnDisable(); });
    }
}

void World::Reparent(SceneObject& object, Transform* parent) {
    Transform& transform = *object.transform_;
    const bool wasActive = object.activeInHierarchy_;
    auto& oldSiblings = RootList(object);
    if (transform.parent_) {
        auto& siblings = transform.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &transform));
    } else {
        oldSiblings.erase(std::find(oldSiblings.begin(), oldSiblings.end(), &transform));
    }
    transform.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&transform);
        // The object and its children move to the new parent's scene.
        std::function<void(SceneObject&)> moveScene = [&](SceneObject& moved) {
            moved.scene_ = parent->gameObject().scene_;
            for (Transform* child : moved.transform_->children_)
                moveScene(child->gameObject());
        };
        moveScene(object);
    } else {
        object.scene_->roots_.push_back(&transform);
    }
    RefreshActive(object);
    if (lifecycleHeld() || wasActive == object.activeInHierarchy_) return;
    if (object.activeInHierarchy_)
        Awaken(object);
    else
        Deactivate(object);
}

std::vector<Transform*>& World::RootList(SceneObject& object) {
    if (object.transform_->parent_) return object.transform_->parent_->children_;
    return object.scene_->roots_;
}

void World::DontDestroyOnLoad(SceneObject& object) {
    if (object.transform_->parent_) {
        Log::Warning("DontDestroyOnLoad only works for root objects; '{}' has a parent",
                     object.name);
        return;
    }
    auto& roots = object.scene_->roots_;
    roots.erase(std::find(roots.begin(), roots.end(), object.transform_));
    std::function<void(SceneObject&)> moveScene = [&](SceneObject& moved) {
        moved.scene_ = persistent_.get();
        for (Transform* child : moved.transform_->children_)
            moveScene(child->gameObject());
    };
    moveScene(object);
    persistent_->roots_.push_back(object.transform_);
}

void World::Destroy(SceneObject& object) {
    if (object.destroyRequested_) return;
    std::function<void(SceneObject&)> mark = [&](SceneObject& marked) {
        marked.destroyRequested_ = true;
        for (auto& component : marked.components_)
            component->destroyRequested_ = true;
        for (Transform* child : marked.transform_->children_)
            mark(child->gameObject());
    };
    mark(object);
    pendingDestroy_.push_back(object.handle());
}

void World::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        Log::Error("A Transform cannot be destroyed; destroy the object '{}' instead",
                   component.name());
        return;
    }
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    pendingDestroy_.push_back(component.handle());
}

void World::DestroyImmediate(SceneObject& object) {
    Destroy(object);
    DestroyNow(object);
}

void World::DestroyImmediate(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        Destroy(component);  // logs the refusal
        return;
    }
    component.destroyRequested_ = true;
    DestroyNow(component);
}

void World::TearDown(Component& component) {
    routines_.StopAll(component);
    if (component.enabledCalled_) {
        component.enabledCalled_ = false;
        SafeCall(&component, "OnDisable", [&] { component.OnDisable(); });
    }
    if (component.awoken_) {
        component.awoken_ = false;  // OnDestroy runs once
        SafeCall(&component, "OnDestroy", [&] { component.OnDestroy(); });
    }
}

void World::DestroyNow(Component& component) {
    TearDown(component);
    SceneObject& object = *component.object_;
    Unlist(component);
    auto& owned = object.components_;
    auto found = std::find_if(owned.begin(), owned.end(),
                              [&](const auto& c) { return c.get() == &component; });
    std::unique_ptr<Component> removed = std::move(*found);
    owned.erase(found);
    Bury(std::move(removed));
}

void World::DestroyNow(SceneObject& object) {
    const ObjectHandle self = object.handle();
    // Callbacks first, over the whole subtree, while everything can still be read.
    std::function<void(SceneObject&)> tearDown = [&](SceneObject& torn) {
        for (std::size_t i = 0; i < torn.components_.size(); ++i)
            TearDown(*torn.components_[i]);
        for (std::size_t i = 0; i < torn.transform_->children_.size(); ++i)
            tearDown(torn.transform_->children_[i]->gameObject());
    };
    tearDown(object);
    if (!Object::Resolve(self)) return;  // destroyed from inside its own OnDestroy

    auto& siblings = RootList(object);
    siblings.erase(std::find(siblings.begin(), siblings.end(), object.transform_));
    // Out of every list, absent to every Ref; the memory goes when the graveyard is freed.
    std::function<void(SceneObject&)> release = [&](SceneObject& released) {
        for (Transform* child : released.transform_->children_)
            release(child->gameObject());
        for (auto& component : released.components_) {
            Unlist(*component);
            component->ReleaseHandle();
        }
        Bury(std::unique_ptr<Object>(&released));
    };
    release(object);
}

void World::Unlist(Component& component) {
    if (component.counted_) componentCount_--;
    component.counted_ = false;
    if (component.wantsUpdate_) updates_.Remove(component, &Component::updateIndex_);
    if (component.wantsLateUpdate_) lateUpdates_.Remove(component, &Component::lateUpdateIndex_);
    component.wantsUpdate_ = false;
    component.wantsLateUpdate_ = false;
}

void World::Compact() {
    updates_.Compact(&Component::updateIndex_);
    lateUpdates_.Compact(&Component::lateUpdateIndex_);
}

void World::ComponentList::Add(Component& component, std::uint32_t Component::*index) {
    component.*index = static_cast<std::uint32_t>(items.size());
    items.push_back(&component);
    if (items.size() > mayRun.size() * 64) mayRun.push_back(0);
    ClearMayRun(items.size() - 1);  // not started yet: the start marks it
}

void World::ComponentList::Remove(Component& component, std::uint32_t Component::*index) {
    const std::size_t at = component.*index;
    if (at < items.size() && items[at] == &component) {
        items[at] = nullptr;
        ClearMayRun(at);
        holes++;
    }
}

void World::ComponentList::MarkMayRun(Component& component, std::uint32_t Component::*index) {
    const std::size_t at = component.*index;
    if (at < items.size() && items[at] == &component)
        mayRun[at / 64] |= std::uint64_t{1} << at % 64;
}

std::size_t World::ComponentList::NextMayRun(std::size_t from, std::size_t end) const {
    while (from < end) {
        const std::uint64_t bits = mayRun[from / 64] >> from % 64;
        if (bits) return std::min(end, from + static_cast<std::size_t>(std::countr_zero(bits)));
        from = (from / 64 + 1) * 64;
    }
    return end;
}

void World::ComponentList::Compact(std::uint32_t Component::*index) {
    if (holes == 0 || holes * 4 < items.size()) return;
    std::erase(items, nullptr);
    // Every survivor may run until a pass finds otherwise.
    mayRun.assign((items.size() + 63) / 64, ~std::uint64_t{0});
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->*index = static_cast<std::uint32_t>(i);
    holes = 0;
}

void World::ComponentList::Clear() {
    items.clear();
    mayRun.clear();
    holes = 0;
}

// ---- scenes ----

Scene& World::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), nextSceneHandle_++));
    Scene& scene = *scenes_.back();
    if (!active_) active_ = &scene;
    return scene;
}

void World::UnloadScene(Scene& scene) {
    tearingDown_++;
    while (!scene.roots_.empty()) {
        SceneObject& root = scene.roots_.front()->gameObject();
        Destroy(root);
        DestroyNow(root);
    }
    tearingDown_--;
    if (&scene == persistent_.get() || &scene == templates_.get()) return;
    if (active_ == &scene) active_ = nullptr;
    std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
    if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
}

Scene* World::FindScene(std::string_view name) const {
    for (const auto& scene : scenes_)
        if (scene->name() == name) return scene.get();
    return nullptr;
}

void World::VisitComponents(bool includeInactive,
                            const std::function<bool(Component&)>& visit) const {
    std::function<bool(const SceneObject&)> walk = [&](const SceneObject& object) {
        if (!includeInactive && !object.activeInHierarchy_) return true;
        if (object.destroyRequested_) return true;
        for (const auto& component : object.components_)
            if (!component->destroyRequested_ && !visit(*component)) return false;
        for (Transform* child : object.transform_->children_)
            if (!walk(child->gameObject())) return false;
        return true;
    };
    for (const auto& scene : scenes_)
        for (Transform* root : scene->roots_)
            if (!walk(root->gameObject())) return;
    for (Transform* root : persistent_->roots_)
        if (!walk(root->gameObject())) return;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    VisitComponents(false, [&](Component& component) {
        if (dynamic_cast<Transform*>(&component) && component.gameObject().tag == tag)
            found = &component.gameObject();
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    VisitComponents(false, [&](Component& component) {
        if (dynamic_cast<Transform*>(&component) && component.gameObject().tag == tag)
            found.push_back(&component.gameObject());
        return true;
    });
    return found;
}

void World::UnloadEverything() {
    while (!scenes_.empty())
        UnloadScene(*scenes_.back());
    UnloadScene(*persistent_);
}

void World::Reset() {
    if (!aside_.empty()) BringScenesBack();
    UnloadEverything();
    UnloadScene(*templates_);
    DestroyPending();
    FreeGraveyard();
    routines_.Clear();
    componentCount_ = 0;
    updates_.Clear();
    lateUpdates_.Clear();
    pendingStart_.clear();
    startDirty_ = false;
    pendingDestroy_.clear();
    active_ = nullptr;
    fixedAccumulator_ = 0;
    batchDepth_ = 0;
    editing_ = false;
    applicationPaused_ = false;
    Time::Reset();
    Statics::ResetAll();
}

}  // namespace engine
