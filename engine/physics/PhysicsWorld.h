#pragma once
// The collision world behind Physics and the colliders: one entry per enabled collider in
// Bullet's broadphase tree of bounds, with the shapes met in closed form by rays and by the
// overlap tests of the trigger step. Bullet stays inside PhysicsWorld.cpp.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/LayerMask.h"

namespace engine {

class Collider;
struct Ray;
struct RaycastHit;

class PhysicsWorld {
  public:
    struct Entry;  // one collider's object in the world

    static PhysicsWorld& Get();

    // From the collider: it joins when enabled, leaves when disabled (silently during a
    // scene teardown), and is forgotten when its memory goes.
    void Add(Collider& collider);
    void Remove(Collider& collider, bool silently);
    void Forget(Collider& collider);
    // A collider's fields or layer changed: it is rebuilt before the next query or step.
    void Changed(Collider& collider);

    // One fixed step: collider poses from their transforms, the overlaps of the trigger
    // volumes, then their enter, stay and leave calls. Only pairs with a collider that
    // moved (or whose fields or layer changed) are tested again; the others keep theirs.
    // Nothing is polled: transforms keep a list of what changed, colliders' setters and
    // the object's layer tell the world.
    void Step();

    bool Raycast(const Ray& ray, LayerMask mask, RaycastHit& hit);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, LayerMask mask);
    // Every collider brought up to date with its transform and fields (queries and steps
    // do this themselves).
    void SyncAll();

    // Empties the world without a call to anyone.
    void Clear();

    std::size_t colliderCount() const;
    // Colliders inside volumes, leaves still owed included.
    std::size_t overlapCount() const;

  private:
    PhysicsWorld();
    ~PhysicsWorld();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
