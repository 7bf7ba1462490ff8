#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/SafeCall.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Broadphase groups: a pair is only ever a volume and a solid collider. Two solids never
// pair (there are no dynamics), nor do two volumes: characters' volumes would otherwise
// report each other and every zone they stand in.
constexpr int kSolidGroup = 1;
constexpr int kVolumeGroup = 2;
// Set in a proxy's group while its collider moved since the last overlap pass: the pass
// over every pair reads it there. No mask has this bit, so it changes no pairing.
constexpr int kMovedBit = 1 << 8;

// Bullet rounds a box's edges by its margin; keep that small, and never more than the
// box's thinnest half extent. For the overlap tests a flat box (a floor with no thickness)
// is given a millimetre; rays meet the exact shape.
constexpr float kBoxMargin = 0.01f;
constexpr float kMinBoxHalfExtent = 0.0005f;

// A collider inside a volume. `entry` goes null when the collider leaves the world (it
// was disabled or destroyed): the leave is then owed, and `other` is kept raw because a
// destroyed collider must still be readable during its leave.
struct Overlap {
    Collider* other;
    PhysicsWorld::Entry* entry;
    std::uint64_t order;  // the other's creation order
    std::int64_t since;   // the step the overlap began
    std::int64_t seen;    // the last step a contact confirmed it
    bool ended;           // a collider moved and no contact confirmed it
};

enum class Call { Enter, Stay, Exit };

struct Event {
    Collider* volume;
    std::uint64_t serial;  // the volume's entry when the event was made
    Collider* other;
    Call call;
};

btVector3 ToBullet(glm::vec3 v) {
    return {v.x, v.y, v.z};
}

glm::vec3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// The local shape in world units: sizes scaled by the object's lossy scale.
Collider::Shape Scaled(const Collider::Shape& local, glm::vec3 scale) {
    const glm::vec3 s = glm::abs(scale);
    Collider::Shape world = local;
    switch (local.kind) {
        case Collider::Shape::Kind::Box:
            world.size = glm::abs(local.size) * s;
            break;
        case Collider::Shape::Kind::Sphere:
            world.radius = std::abs(local.radius) * std::max({s.x, s.y, s.z});
            break;
        case Collider::Shape::Kind::Capsule: {
            const int axis = std::clamp(local.direction, 0, 2);
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            world.direction = axis;
            world.radius = std::abs(local.radius) * across;
            world.height = std::max(std::abs(local.height) * s[axis], 2 * world.radius);
            break;
        }
        case Collider::Shape::Kind::None:
            break;
    }
    return world;
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider::Shape& shape) {
    switch (shape.kind) {
        case Collider::Shape::Kind::Box: {
            const glm::vec3 half = glm::max(shape.size * 0.5f, glm::vec3(kMinBoxHalfExtent));
            auto box = std::make_unique<btBoxShape>(ToBullet(half));
            box->setMargin(std::min(kBoxMargin, std::min({half.x, half.y, half.z})));
            return box;
        }
        case Collider::Shape::Kind::Sphere:
            return std::make_unique<btSphereShape>(shape.radius);
        case Collider::Shape::Kind::Capsule: {
            // Bullet's capsule height is the distance between the caps' centres.
            const float between = shape.height - 2 * shape.radius;
            if (shape.direction == 0)
                return std::make_unique<btCapsuleShapeX>(shape.radius, between);
            if (shape.direction == 2)
                return std::make_unique<btCapsuleShapeZ>(shape.radius, between);
            return std::make_unique<btCapsuleShape>(shape.radius, between);
        }
        case Collider::Shape::Kind::None:
            break;
    }
    return nullptr;
}

// Where a ray that starts outside a shape first meets it, all in the shape's own frame
// (centred, unturned) with a unit direction; false when it misses or starts inside.
bool RaySphere(glm::vec3 origin, glm::vec3 direction, float radius, float& distance,
               glm::vec3& normal) {
    if (glm::dot(origin, origin) <= radius * radius) return false;
    // From the point of closest approach, which keeps far origins precise.
    const float closest = -glm::dot(origin, direction);
    if (closest <= 0) return false;
    const glm::vec3 nearest = origin + direction * closest;
    const float half = radius * radius - glm::dot(nearest, nearest);
    if (half < 0) return false;
    distance = closest - std::sqrt(half);
    normal = radius > 0 ? (origin + direction * distance) / radius : -direction;
    return true;
}

bool RayBox(glm::vec3 origin, glm::vec3 direction, glm::vec3 half, float& distance,
            glm::vec3& normal) {
    float enter = -std::numeric_limits<float>::max();
    float leave = std::numeric_limits<float>::max();
    int face = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-12f) {
            if (std::abs(origin[axis]) > half[axis]) return false;
            continue;
        }
        float near = (-half[axis] - origin[axis]) / direction[axis];
        float far = (half[axis] - origin[axis]) / direction[axis];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            face = axis;
        }
        leave = std::min(leave, far);
    }
    if (face < 0 || enter > leave || enter <= 0) return false;
    distance = enter;
    normal = glm::vec3(0.0f);
    normal[face] = direction[face] > 0 ? -1.0f : 1.0f;
    return true;
}

// A capsule is a cylinder between two end spheres; the first of them the ray enters is
// where it meets the capsule.
bool RayCapsule(glm::vec3 origin, glm::vec3 direction, int axis, float radius, float height,
                float& distance, glm::vec3& normal) {
    const float reach = std::max(0.0f, height * 0.5f - radius);  // the end spheres' centres
    glm::vec3 toAxis = origin;
    toAxis[axis] -= std::clamp(origin[axis], -reach, reach);
    if (glm::dot(toAxis, toAxis) <= radius * radius) return false;  // starts inside
    bool hit = false;
    glm::vec3 across = origin, way = direction;
    across[axis] = 0;
    way[axis] = 0;
    const float wayLength2 = glm::dot(way, way);
    if (wayLength2 > 1e-12f) {
        const float closest = -glm::dot(across, way) / wayLength2;
        const glm::vec3 nearest = across + way * closest;
        const float half = radius * radius - glm::dot(nearest, nearest);
        if (half >= 0) {
            const float t = closest - std::sqrt(half / wayLength2);
            const float along = origin[axis] + direction[axis] * t;
            if (t > 0 && std::abs(along) <= reach) {
                distance = t;
                normal = (across + way * t) / radius;
                hit = true;
            }
        }
    }
    for (float end : {-reach, reach}) {
        glm::vec3 centre(0.0f);
        centre[axis] = end;
        float t;
        glm::vec3 n;
        if (RaySphere(origin - centre, direction, radius, t, n) && (!hit || t < distance)) {
            distance = t;
            normal = n;
            hit = true;
        }
    }
    return hit;
}

bool RayShape(const Collider::Shape& shape, glm::vec3 origin, glm::vec3 direction, float& distance,
              glm::vec3& normal) {
    switch (shape.kind) {
        case Collider::Shape::Kind::Box:
            return RayBox(origin, direction, shape.size * 0.5f, distance, normal);
        case Collider::Shape::Kind::Sphere:
            return RaySphere(origin, direction, shape.radius, distance, normal);
        case Collider::Shape::Kind::Capsule:
            return RayCapsule(origin, direction, shape.direction, shape.radius, shape.height,
                              distance, normal);
        case Collider::Shape::Kind::None:
            break;
    }
    return false;
}

// The collision-only world. The sync updates the bounds of what moved, so the per-step
// pass over every object's bounds is skipped. Rays walk Bullet's broadphase and its result
// callbacks as usual, but meet the shapes in closed form: Bullet's iterative ray-convex
// casts cost a microsecond or more each (GJK) or miss the surface by millimetres
// (subsimplex), and boxes, spheres and capsules need neither.
class QueryWorld final : public btCollisionWorld {
  public:
    using btCollisionWorld::btCollisionWorld;
    void updateAabbs() override {}
    void rayTest(const btVector3& from, const btVector3& to,
                 RayResultCallback& result) const override;
};

}  // namespace

struct PhysicsWorld::Entry {
    Collider* collider = nullptr;
    std::uint64_t order = 0;   // the collider's creation order
    std::uint64_t serial = 0;  // this joining of the world, never reused
    std::size_t index = 0;     // in Impl::entries
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    Collider::Shape built;     // the shape in world units
    glm::vec3 position{0.0f};  // of the shape's centre, in the world
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool trigger = false;
    bool moved = false;  // since the last overlap pass; kept in the object's user index too
    bool grown = false;  // got new overlaps in this step
    std::vector<Overlap> overlaps;  // volumes: by first contact, then creation order
    std::vector<Entry*> insideOf;   // solids: the volumes holding it
};

namespace {

PhysicsWorld::Entry& EntryOf(const btCollisionObject* object) {
    return *static_cast<PhysicsWorld::Entry*>(object->getUserPointer());
}

PhysicsWorld::Entry& EntryOf(const btBroadphaseProxy* proxy) {
    return EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// The moved flag as the passes over every pair and every manifold read it, without a
// trip through the entry: a bit in the proxy's group, and the object's second user index.
bool Moved(const btBroadphaseProxy* proxy) {
    return (proxy->m_collisionFilterGroup & kMovedBit) != 0;
}
bool Moved(const btCollisionObject* object) {
    return object->getUserIndex2() != 0;
}

// A pair whose colliders did not move since it was last tested keeps its contacts.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    if (pair.m_algorithm && !Moved(pair.m_pProxy0) && !Moved(pair.m_pProxy1)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// What a collider's object was last built from, kept apart from the entry so that the
// check at every step runs over a dense array.
struct Watch {
    const Collider* collider;
    const Transform* transform;
    PhysicsWorld::Entry* entry;
    std::uint64_t stamp;
    bool trigger;
    glm::vec3 center;
    Collider::Shape local;
};

bool Touching(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() <= 0) return true;
    return false;
}

// Only solid colliders whose layer is in the mask; triggers are never hit.
template <typename Base>
struct MaskedRay final : Base {
    MaskedRay(const btVector3& from, const btVector3& to, LayerMask layers)
        : Base(from, to), mask(layers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsWorld::Entry& entry = EntryOf(proxy);
        return !entry.trigger && mask.Contains(entry.collider->layer());
    }
    LayerMask mask;
};

// Visits the colliders whose bounds the segment passes, as Bullet's own ray test does,
// and hands the result callback the hits it accepts.
struct RayVisitor final : btBroadphaseRayCallback {
    RayVisitor(const btVector3& start, const btVector3& end,
               btCollisionWorld::RayResultCallback& callback)
        : from(FromBullet(start)), result(callback) {
        const glm::vec3 delta = FromBullet(end) - from;
        length = glm::length(delta);
        direction = delta / length;
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] =
                direction[axis] == 0 ? BT_LARGE_FLOAT : 1 / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == 0) return false;
        if (!result.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsWorld::Entry& entry = EntryOf(object);
        const glm::quat toLocal = glm::conjugate(entry.rotation);
        float distance;
        glm::vec3 normal;
        if (!RayShape(entry.built, toLocal * (from - entry.position), toLocal * direction, distance,
                      normal))
            return true;
        const float fraction = distance / length;
        if (fraction > result.m_closestHitFraction) return true;
        btCollisionWorld::LocalRayResult hit(object, nullptr, ToBullet(entry.rotation * normal),
                                             fraction);
        result.addSingleResult(hit, true);
        return true;
    }

    glm::vec3 from;
    glm::vec3 direction;
    float length;
    btCollisionWorld::RayResultCallback& result;
};

}  // namespace

void QueryWorld::rayTest(const btVector3& from, const btVector3& to,
                         RayResultCallback& result) const {
    if (!(from.distance2(to) > 0)) return;
    RayVisitor visitor(from, to, result);
    m_broadphasePairCache->rayTest(from, to, visitor);
}

namespace {

// The part of a ray that can meet a collider.
struct Segment {
    glm::vec3 origin;
    glm::vec3 direction;  // unit
    float start;
    float end;
    btVector3 from() const { return ToBullet(origin + direction * start); }
    btVector3 to() const { return ToBullet(origin + direction * end); }
};

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    QueryWorld world{&dispatcher, &broadphase, &config};

    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<Watch> watches;   // one for each entry, at its index
    std::vector<Entry*> volumes;  // by creation order
    std::vector<Entry*> moved;
    std::vector<Entry*> grown;
    std::vector<Collider*> retriggered;
    std::vector<Event> events;
    std::vector<ObjectHandle> receivers;

    // Every transform change takes the next number of one shared counter. This private
    // transform takes one too on each look: two numbers in a row mean nothing moved.
    std::unique_ptr<Transform> probe = std::make_unique<Transform>();
    std::uint64_t probeMark = 0;
    std::int64_t syncedFrame = -1;
    bool needsFullSync = false;  // a collider joined: its fields may be set right after

    std::int64_t step = 0;
    std::uint64_t nextSerial = 1;
    std::size_t joinedSinceRebuild = 0;
    std::int64_t lastJoinStep = 0;
    bool delivering = false;
    bool destroyedWhileDelivering = false;

    Impl() { dispatcher.setNearCallback(NearCallback); }

    ~Impl() {
        for (auto& entry : entries) {
            world.removeCollisionObject(&entry->object);
            entry->collider->entry_ = nullptr;
        }
    }

    // ---- membership ----

    void Add(Collider& collider) {
        if (collider.entry_) return;
        if (collider.LocalShape().kind == Collider::Shape::Kind::None) return;
        auto owned = std::make_unique<Entry>();
        Entry& entry = *owned;
        entry.collider = &collider;
        entry.order = collider.order_;
        entry.serial = nextSerial++;
        entry.trigger = collider.isTrigger;
        entry.index = entries.size();
        entry.object.setUserPointer(&entry);
        watches.push_back({&collider, &collider.transform(), &entry, 0, entry.trigger, {}, {}});
        Place(entry, false);
        world.addCollisionObject(&entry.object,
                                 (entry.trigger ? kVolumeGroup : kSolidGroup) | kMovedBit,
                                 entry.trigger ? kSolidGroup : kVolumeGroup);
        collider.entry_ = &entry;
        entries.push_back(std::move(owned));
        if (entry.trigger) {
            auto at = std::lower_bound(
                volumes.begin(), volumes.end(), entry.order,
                [](const Entry* v, std::uint64_t order) { return v->order < order; });
            volumes.insert(at, &entry);
        }
        needsFullSync = true;
        joinedSinceRebuild++;
        lastJoinStep = step;
    }

    void Remove(Collider& collider, bool silently) {
        Entry* entry = collider.entry_;
        if (!entry) return;
        if (entry->trigger) {
            DropVolume(*entry);
            std::erase(volumes, entry);
        } else {
            LeaveVolumes(*entry, silently);
        }
        world.removeCollisionObject(&entry->object);
        if (entry->moved) std::erase(moved, entry);
        const std::size_t at = entry->index;
        std::unique_ptr<Entry> owned = std::move(entries[at]);
        if (at + 1 != entries.size()) {
            entries[at] = std::move(entries.back());
            entries[at]->index = at;
            watches[at] = watches.back();
        }
        entries.pop_back();
        watches.pop_back();
        collider.entry_ = nullptr;
    }

    void Forget(Collider& collider) {
        Remove(collider, true);
        if (collider.leavesPending_ == 0) return;
        for (Entry* volume : volumes)
            std::erase_if(volume->overlaps,
                          [&](const Overlap& o) { return !o.entry && o.other == &collider; });
        collider.leavesPending_ = 0;
    }

    // A volume that goes takes its overlaps with it: nobody is left to tell.
    void DropVolume(Entry& volume) {
        for (const Overlap& o : volume.overlaps) {
            if (o.entry)
                std::erase(o.entry->insideOf, &volume);
            else
                o.other->leavesPending_--;
        }
        volume.overlaps.clear();
    }

    void LeaveVolumes(Entry& solid, bool silently) {
        for (Entry* volume : solid.insideOf) {
            auto& list = volume->overlaps;
            auto at = std::find_if(list.begin(), list.end(),
                                   [&](const Overlap& o) { return o.entry == &solid; });
            if (at == list.end()) continue;
            if (silently) {
                list.erase(at);
            } else {
                at->entry = nullptr;
                solid.collider->leavesPending_++;
            }
        }
        if (!silently && delivering && !solid.insideOf.empty()) destroyedWhileDelivering = true;
        solid.insideOf.clear();
    }

    void Clear() {
        for (auto& entry : entries) {
            for (const Overlap& o : entry->overlaps)
                if (!o.entry) o.other->leavesPending_ = 0;
            world.removeCollisionObject(&entry->object);
            entry->collider->entry_ = nullptr;
        }
        entries.clear();
        watches.clear();
        volumes.clear();
        moved.clear();
        grown.clear();
        events.clear();
        needsFullSync = false;
    }

    // ---- poses ----

    void MarkMoved(Entry& entry) {
        if (entry.moved) return;
        entry.moved = true;
        entry.object.setUserIndex2(1);
        if (btBroadphaseProxy* proxy = entry.object.getBroadphaseHandle())
            proxy->m_collisionFilterGroup |= kMovedBit;
        moved.push_back(&entry);
    }

    void ClearMoved() {
        for (Entry* entry : moved) {
            entry->moved = false;
            entry->object.setUserIndex2(0);
            entry->object.getBroadphaseHandle()->m_collisionFilterGroup &= ~kMovedBit;
        }
        moved.clear();
    }

    // Rebuilds the object from its collider: shape (when it changed), pose and bounds.
    void Place(Entry& entry, bool inWorld) {
        Collider& collider = *entry.collider;
        Watch& watch = watches[entry.index];
        const Transform& transform = *watch.transform;
        watch.stamp = transform.worldStamp();
        watch.center = collider.center;
        watch.local = collider.LocalShape();
        const glm::vec3 scale = transform.lossyScale();
        const Collider::Shape built = Scaled(watch.local, scale);
        if (!entry.shape || !(built == entry.built)) {
            // Pairs hold algorithms made for the old shape.
            if (inWorld)
                broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
                    entry.object.getBroadphaseHandle(), &dispatcher);
            std::unique_ptr<btCollisionShape> shape = MakeShape(built);
            entry.object.setCollisionShape(shape.get());
            entry.shape = std::move(shape);
            entry.built = built;
        }
        const glm::quat rotation = transform.rotation();
        const glm::vec3 origin = transform.position() + rotation * (collider.center * scale);
        entry.position = origin;
        entry.rotation = rotation;
        entry.object.setWorldTransform(btTransform(
            btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(origin)));
        if (inWorld) world.updateSingleAabb(&entry.object);
        MarkMoved(entry);
    }

    bool TransformsChanged() {
        probe->SetLocalPosition(glm::vec3(0.0f));
        const std::uint64_t now = probe->worldStamp();
        const bool changed = now != probeMark + 1;
        probeMark = now;
        return changed;
    }

    // Every collider checked against its transform and fields.
    void FullSync() {
        TransformsChanged();
        retriggered.clear();
        for (const Watch& watch : watches) {
            const Collider& collider = *watch.collider;
            if (collider.isTrigger != watch.trigger) {
                retriggered.push_back(watch.entry->collider);
                continue;
            }
            if (watch.transform->worldStamp() == watch.stamp && collider.center == watch.center &&
                collider.LocalShape() == watch.local)
                continue;
            Place(*watch.entry, true);
        }
        // A collider that became or stopped being a volume joins again as the other kind.
        for (Collider* collider : retriggered) {
            Remove(*collider, false);
            Add(*collider);
        }
        needsFullSync = false;
        syncedFrame = Time::frameCount();
    }

    // Before a query: skipped when no transform moved, no collider joined and the frame
    // is the one of the last sync.
    void SyncForQuery() {
        const bool moved = TransformsChanged();
        if (!moved && !needsFullSync && syncedFrame == Time::frameCount()) return;
        FullSync();
    }

    // ---- overlaps ----

    void Step() {
        if (delivering) return;
        ++step;
        FullSync();
        world.performDiscreteCollisionDetection();
        RebuildTreesAfterLoads();
        FindContacts();
        FindEnded();
        MakeEvents();
        ClearMoved();
        DeliverEvents();
    }

    // The broadphase builds its trees one insertion at a time. Once many colliders have
    // joined (a scene load) and then stood still for two steps, which is when the
    // broadphase moves them to its tree of still objects, both trees are built again top
    // down: ray casts then visit fewer boxes.
    void RebuildTreesAfterLoads() {
        constexpr std::size_t kJoined = 64;
        if (joinedSinceRebuild < kJoined || step - lastJoinStep <= 2) return;
        broadphase.optimize();
        joinedSinceRebuild = 0;
    }

    // Only pairs with a collider that moved can have changed.
    void FindContacts() {
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
            if (!Moved(manifold.getBody0()) && !Moved(manifold.getBody1())) continue;
            if (!Touching(manifold)) continue;
            Entry& a = EntryOf(manifold.getBody0());
            Entry& b = EntryOf(manifold.getBody1());
            if (a.trigger == b.trigger) continue;
            Entry& volume = a.trigger ? a : b;
            Entry& solid = a.trigger ? b : a;
            auto& list = volume.overlaps;
            auto at = std::find_if(list.begin(), list.end(),
                                   [&](const Overlap& o) { return o.entry == &solid; });
            if (at != list.end()) {
                at->seen = step;
                continue;
            }
            list.push_back({solid.collider, &solid, solid.order, step, step, false});
            solid.insideOf.push_back(&volume);
            if (!volume.grown) {
                volume.grown = true;
                grown.push_back(&volume);
            }
        }
        // Overlaps that began in this step come last; among them, creation order.
        for (Entry* volume : grown) {
            auto& list = volume->overlaps;
            auto first = std::find_if(list.begin(), list.end(),
                                      [&](const Overlap& o) { return o.since == step; });
            std::sort(first, list.end(),
                      [](const Overlap& x, const Overlap& y) { return x.order < y.order; });
            volume->grown = false;
        }
        grown.clear();
    }

    // An overlap with a collider that moved ends unless a contact confirmed it this step.
    void FindEnded() {
        for (Entry* entry : moved) {
            if (entry->trigger) {
                for (Overlap& o : entry->overlaps)
                    if (o.entry && o.seen != step) o.ended = true;
                continue;
            }
            for (Entry* volume : entry->insideOf)
                for (Overlap& o : volume->overlaps)
                    if (o.entry == entry && o.seen != step) o.ended = true;
        }
    }

    void MakeEvents() {
        events.clear();
        for (Entry* volume : volumes) {
            auto& list = volume->overlaps;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < list.size(); ++i) {
                const Overlap o = list[i];
                if (!o.entry) {
                    events.push_back({volume->collider, volume->serial, o.other, Call::Exit});
                    o.other->leavesPending_--;
                    continue;
                }
                if (o.ended) {
                    events.push_back({volume->collider, volume->serial, o.other, Call::Exit});
                    std::erase(o.entry->insideOf, volume);
                    continue;
                }
                if (o.since == step)
                    events.push_back({volume->collider, volume->serial, o.other, Call::Enter});
                events.push_back({volume->collider, volume->serial, o.other, Call::Stay});
                list[kept++] = o;
            }
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
        }
    }

    void DeliverEvents() {
        delivering = true;
        DeliverAll();
        // A collider destroyed outright by one of those calls is freed when this step
        // ends, before the next one could tell its volumes: they hear now.
        while (destroyedWhileDelivering) {
            destroyedWhileDelivering = false;
            events.clear();
            for (Entry* volume : volumes) {
                std::erase_if(volume->overlaps, [&](const Overlap& o) {
                    if (o.entry || Object::Resolve(o.other->handle()) == o.other) return false;
                    events.push_back({volume->collider, volume->serial, o.other, Call::Exit});
                    o.other->leavesPending_--;
                    return true;
                });
            }
            DeliverAll();
        }
        events.clear();
        delivering = false;
    }

    // The events come volume by volume; each volume's receivers are the components on its
    // object when its turn begins (transforms are data only).
    void DeliverAll() {
        const Collider* current = nullptr;
        for (const Event& event : events) {
            if (event.volume != current) {
                current = event.volume;
                receivers.clear();
                const SceneObject& object = current->gameObject();
                for (const auto& component : object.components())
                    if (component.get() != &object.transform())
                        receivers.push_back(component->handle());
            }
            Deliver(event);
        }
    }

    static bool Live(const Collider& volume, std::uint64_t serial) {
        return volume.entry_ && volume.entry_->serial == serial;
    }

    void Deliver(const Event& event) {
        Collider& other = *event.other;
        for (ObjectHandle handle : receivers) {
            if (!Live(*event.volume, event.serial)) return;
            auto* component = static_cast<Component*>(Object::Resolve(handle));
            if (!component || !component->isActiveAndEnabled()) continue;
            switch (event.call) {
                case Call::Enter:
                    SafeCall(component, "OnTriggerEnter",
                             [&] { component->OnTriggerEnter(other); });
                    break;
                case Call::Stay:
                    SafeCall(component, "OnTriggerStay", [&] { component->OnTriggerStay(other); });
                    break;
                case Call::Exit:
                    SafeCall(component, "OnTriggerExit", [&] { component->OnTriggerExit(other); });
                    break;
            }
        }
    }

    // ---- rays ----

    // The ray clipped to the bounds of every collider; false when it misses them all.
    bool Clip(const Ray& ray, Segment& segment) {
        if (entries.empty()) return false;
        const float length = glm::length(ray.direction);
        if (!(length > 1e-12f) || !std::isfinite(length)) return false;
        segment.origin = ray.origin;
        segment.direction = ray.direction / length;
        btVector3 low, high;
        broadphase.getBroadphaseAabb(low, high);
        float enter = 0;
        float leave = std::numeric_limits<float>::max();
        for (int axis = 0; axis < 3; ++axis) {
            const float origin = segment.origin[axis];
            const float direction = segment.direction[axis];
            if (std::abs(direction) < 1e-12f) {
                if (origin < low[axis] || origin > high[axis]) return false;
                continue;
            }
            float near = (low[axis] - origin) / direction;
            float far = (high[axis] - origin) / direction;
            if (near > far) std::swap(near, far);
            enter = std::max(enter, near);
            leave = std::min(leave, far);
            if (enter > leave) return false;
        }
        // A little slack either side; a ray that starts inside keeps its origin.
        constexpr float kSlack = 1.0f;
        segment.start = std::max(0.0f, enter - kSlack);
        segment.end = leave + kSlack;
        return true;
    }

    static void Fill(RaycastHit& hit, const Segment& segment, const Entry& entry, float fraction,
                     const btVector3& normal) {
        hit.distance = segment.start + fraction * (segment.end - segment.start);
        hit.point = segment.origin + segment.direction * hit.distance;
        const glm::vec3 n = FromBullet(normal);
        const float length = glm::length(n);
        hit.normal = length > 0 ? n / length : -segment.direction;
        hit.collider = entry.collider;
        hit.rigidbody = entry.collider->attachedRigidbody();
        hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &entry.collider->transform();
    }

    bool Raycast(const Ray& ray, LayerMask mask, RaycastHit& hit) {
        hit = {};
        SyncForQuery();
        Segment segment;
        if (!Clip(ray, segment)) return false;
        MaskedRay<btCollisionWorld::ClosestRayResultCallback> result(segment.from(), segment.to(),
                                                                     mask);
        world.rayTest(segment.from(), segment.to(), result);
        if (!result.hasHit()) return false;
        Fill(hit, segment, EntryOf(result.m_collisionObject), result.m_closestHitFraction,
             result.m_hitNormalWorld);
        return true;
    }

    std::vector<RaycastHit> RaycastAll(const Ray& ray, LayerMask mask) {
        std::vector<RaycastHit> hits;
        SyncForQuery();
        Segment segment;
        if (!Clip(ray, segment)) return hits;
        MaskedRay<btCollisionWorld::AllHitsRayResultCallback> result(segment.from(), segment.to(),
                                                                     mask);
        world.rayTest(segment.from(), segment.to(), result);
        hits.resize(static_cast<std::size_t>(result.m_collisionObjects.size()));
        for (int i = 0; i < result.m_collisionObjects.size(); ++i)
            Fill(hits[static_cast<std::size_t>(i)], segment, EntryOf(result.m_collisionObjects[i]),
                 result.m_hitFractions[i], result.m_hitNormalWorld[i]);
        std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
            if (a.distance != b.distance) return a.distance < b.distance;
            return a.collider->order_ < b.collider->order_;
        });
        return hits;
    }

    std::size_t OverlapCount() const {
        std::size_t count = 0;
        for (const Entry* volume : volumes)
            count += volume->overlaps.size();
        return count;
    }
};

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: colliders freed at exit may still call in.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(Collider& collider) {
    impl_->Add(collider);
}
void PhysicsWorld::Remove(Collider& collider, bool silently) {
    impl_->Remove(collider, silently);
}
void PhysicsWorld::Forget(Collider& collider) {
    impl_->Forget(collider);
}
void PhysicsWorld::Step() {
    impl_->Step();
}
bool PhysicsWorld::Raycast(const Ray& ray, LayerMask mask, RaycastHit& hit) {
    return impl_->Raycast(ray, mask, hit);
}
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, LayerMask mask) {
    return impl_->RaycastAll(ray, mask);
}
void PhysicsWorld::SyncAll() {
    impl_->FullSync();
}
void PhysicsWorld::Clear() {
    impl_->Clear();
}
std::size_t PhysicsWorld::colliderCount() const {
    return impl_->entries.size();
}
std::size_t PhysicsWorld::overlapCount() const {
    return impl_->OverlapCount();
}

}  // namespace engine
