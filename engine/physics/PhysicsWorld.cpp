#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>
#include <utility>

#include "engine/core/SafeCall.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Proxy groups in the broadphase tree, so that a query can tell the kinds apart.
constexpr int kSolidGroup = 1;
constexpr int kVolumeGroup = 2;

// Bounds are widened by this much, so that shapes that only touch still meet in the tree;
// the exact test decides.
constexpr float kBoundsSlack = 1e-3f;

// A collider inside a volume. `entry` goes null when the collider leaves the world (it
// was disabled or destroyed): the leave is then owed, and `other` is kept raw because a
// destroyed collider must still be readable during its leave.
struct Overlap {
    Collider* other;
    PhysicsWorld::Entry* entry;
    std::uint64_t order;  // the other's creation order
    std::int64_t since;   // the step the overlap began
    std::int64_t seen;    // the last step a test confirmed it
    std::int64_t moved;   // the last step the other collider moved
};

enum class Call { Enter, Stay, Exit };
constexpr Component::TriggerCall kTakes[] = {Component::kTriggerEnter, Component::kTriggerStay,
                                             Component::kTriggerExit};

struct Event {
    Collider* volume;
    std::uint64_t serial;  // the volume's entry when the event was made
    Collider* other;
    Call call;
};

btVector3 ToBullet(glm::vec3 v) {
    return {v.x, v.y, v.z};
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

// ---- overlaps, in closed form ----

// A collider's shape placed in the world. Spheres and capsules are both a segment swept by
// a radius (a sphere's segment is a point); a box is a centre, three unit axes and its
// half extents along them.
struct Placed {
    bool box = false;
    glm::vec3 centre{0.0f};
    glm::mat3 axes{1.0f};  // columns: the box's axes in the world
    glm::vec3 half{0.0f};
    glm::vec3 a{0.0f}, b{0.0f};  // the swept segment's ends
    float radius = 0;
};

Placed PlaceShape(const Collider::Shape& shape, glm::vec3 position, glm::quat rotation) {
    Placed placed;
    placed.centre = position;
    placed.a = placed.b = position;
    switch (shape.kind) {
        case Collider::Shape::Kind::Box:
            placed.box = true;
            placed.axes = glm::mat3_cast(rotation);
            placed.half = shape.size * 0.5f;
            break;
        case Collider::Shape::Kind::Sphere:
            placed.radius = shape.radius;
            break;
        case Collider::Shape::Kind::Capsule: {
            placed.radius = shape.radius;
            glm::vec3 reach(0.0f);
            reach[shape.direction] = std::max(0.0f, shape.height * 0.5f - shape.radius);
            placed.a = position - rotation * reach;
            placed.b = position + rotation * reach;
            break;
        }
        case Collider::Shape::Kind::None:
            break;
    }
    return placed;
}

// The world bounds of a placed shape.
void Bounds(const Placed& shape, glm::vec3& low, glm::vec3& high) {
    if (shape.box) {
        const glm::mat3 spread(glm::abs(shape.axes[0]), glm::abs(shape.axes[1]),
                               glm::abs(shape.axes[2]));
        const glm::vec3 extent = spread * shape.half;
        low = shape.centre - extent;
        high = shape.centre + extent;
    } else {
        low = glm::min(shape.a, shape.b) - glm::vec3(shape.radius);
        high = glm::max(shape.a, shape.b) + glm::vec3(shape.radius);
    }
    low -= glm::vec3(kBoundsSlack);
    high += glm::vec3(kBoundsSlack);
}

// Squared distance between the segments p0-p1 and q0-q1 (either may be a point).
float SegmentSegment2(glm::vec3 p0, glm::vec3 p1, glm::vec3 q0, glm::vec3 q1) {
    const glm::vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) {
        // both points
    } else if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denominator = a * e - b * b;
            s = denominator > kTiny ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 gap = (p0 + d1 * s) - (q0 + d2 * t);
    return glm::dot(gap, gap);
}

// Squared distance from a point to a box centred at the origin, in the box's frame.
float PointBox2(glm::vec3 point, glm::vec3 half) {
    const glm::vec3 outside = point - glm::clamp(point, -half, half);
    return glm::dot(outside, outside);
}

// Whether the segment a-b comes within `radius` of the box, all in the box's frame. The
// distance from a point moving along the segment to the box is convex in its position, so
// a golden-section search finds its least value.
bool SegmentNearBox(glm::vec3 a, glm::vec3 b, glm::vec3 half, float radius) {
    const float reach = radius * radius;
    auto at = [&](float t) { return PointBox2(a + (b - a) * t, half); };
    if (at(0) <= reach || at(1) <= reach) return true;
    if (a == b) return false;  // a sphere: its centre was the one point to try
    constexpr float kRatio = 0.618034f;
    float low = 0, high = 1;
    float x1 = high - kRatio * (high - low), x2 = low + kRatio * (high - low);
    float f1 = at(x1), f2 = at(x2);
    for (int i = 0; i < 48 && std::min(f1, f2) > reach; ++i) {
        if (f1 < f2) {
            high = x2;
            x2 = x1;
            f2 = f1;
            x1 = high - kRatio * (high - low);
            f1 = at(x1);
        } else {
            low = x1;
            x1 = x2;
            f1 = f2;
            x2 = low + kRatio * (high - low);
            f2 = at(x2);
        }
    }
    return std::min(f1, f2) <= reach;
}

// Separating axes of two boxes: their six face normals and the nine crossings of their
// edges. Touching counts as overlapping.
bool BoxBox(const Placed& p, const Placed& q) {
    glm::mat3 r, spread;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[j][i] = glm::dot(p.axes[i], q.axes[j]);  // r[j][i]: p's axis i on q's axis j
            spread[j][i] = std::abs(r[j][i]) + 1e-6f;  // keeps near-parallel edges sound
        }
    const glm::vec3 d = q.centre - p.centre;
    const glm::vec3 t(glm::dot(d, p.axes[0]), glm::dot(d, p.axes[1]), glm::dot(d, p.axes[2]));
    const glm::vec3& ha = p.half;
    const glm::vec3& hb = q.half;
    for (int i = 0; i < 3; ++i) {
        const float rb = hb[0] * spread[0][i] + hb[1] * spread[1][i] + hb[2] * spread[2][i];
        if (std::abs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * spread[j][0] + ha[1] * spread[j][1] + ha[2] * spread[j][2];
        const float along = t[0] * r[j][0] + t[1] * r[j][1] + t[2] * r[j][2];
        if (std::abs(along) > ra + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ha[i1] * spread[j][i2] + ha[i2] * spread[j][i1];
            const float rb = hb[j1] * spread[j2][i] + hb[j2] * spread[j1][i];
            const float along = t[i2] * r[j][i1] - t[i1] * r[j][i2];
            if (std::abs(along) > ra + rb) return false;
        }
    }
    return true;
}

bool Touching(const Placed& p, const Placed& q) {
    if (p.box && q.box) return BoxBox(p, q);
    if (!p.box && !q.box) {
        const float reach = p.radius + q.radius;
        return SegmentSegment2(p.a, p.b, q.a, q.b) <= reach * reach;
    }
    const Placed& box = p.box ? p : q;
    const Placed& swept = p.box ? q : p;
    const glm::mat3 toLocal = glm::transpose(box.axes);
    return SegmentNearBox(toLocal * (swept.a - box.centre), toLocal * (swept.b - box.centre),
                          box.half, swept.radius);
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

}  // namespace

struct PhysicsWorld::Entry {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's own
    Entry* nextOnTransform = nullptr;      // another collider on the same object
    std::uint64_t order = 0;               // the collider's creation order
    std::uint64_t serial = 0;              // this joining of the world, never reused
    std::size_t index = 0;                 // in Impl::entries
    btBroadphaseProxy* proxy = nullptr;
    Collider::Shape built;     // the shape in world units
    glm::vec3 position{0.0f};  // of the shape's centre, in the world
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int layer = 0;            // the collider's layer when last synced
    LayerMask triggerLayers;  // volumes: the layers it reports
    bool trigger = false;
    bool moved = false;  // since the last overlap pass
    bool stale = false;  // to be rebuilt from its collider at the next sync
    bool grown = false;  // got new overlaps in this step
    // Solids: where this one stands in the list of the volume being matched in this step.
    const Entry* lookupVolume = nullptr;
    std::int64_t lookupStep = 0;
    std::size_t lookupAt = 0;
    std::vector<Overlap> overlaps;  // volumes: by first contact, then creation order
    // Volumes: the components on the object that take trigger calls, as they stood at
    // receiversStamp of the object's components (stale: to be listed again).
    std::vector<ObjectHandle> receivers;
    std::uint32_t receiversStamp = 0;
    bool receiversStale = true;
    std::vector<Entry*> insideOf;  // solids: the volumes holding it
};

namespace {

PhysicsWorld::Entry& EntryOf(const btBroadphaseProxy* proxy) {
    return *static_cast<PhysicsWorld::Entry*>(proxy->m_clientObject);
}

Placed PlaceShape(const PhysicsWorld::Entry& entry) {
    return PlaceShape(entry.built, entry.position, entry.rotation);
}

// Whether a volume reports a solid: the solid's layer is one the volume takes.
bool Reports(const PhysicsWorld::Entry& volume, const PhysicsWorld::Entry& solid) {
    return volume.triggerLayers.Contains(solid.layer);
}

// Collects the entries of the other kind whose bounds in the tree meet a query's.
struct Neighbours final : btBroadphaseAabbCallback {
    explicit Neighbours(std::vector<PhysicsWorld::Entry*>& out, int group)
        : found(out), want(group) {
        found.clear();
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (proxy->m_collisionFilterGroup == want) found.push_back(&EntryOf(proxy));
        return true;
    }
    std::vector<PhysicsWorld::Entry*>& found;
    int want;
};

// How a cast keeps what it meets: the nearest hit, or all of them.
struct RayHits {
    LayerMask mask;
    bool all = false;
    const PhysicsWorld::Entry* nearest = nullptr;
    float nearestDistance = 0;
    glm::vec3 nearestNormal{0.0f};
    struct Hit {
        const PhysicsWorld::Entry* entry;
        float distance;
        glm::vec3 normal;
    };
    std::vector<Hit> hits;
};

// Visits the colliders whose bounds the segment passes and meets their shapes in closed
// form: Bullet's iterative ray-convex casts cost a microsecond or more each (GJK) or miss
// the surface by millimetres (subsimplex), and boxes, spheres and capsules need neither.
struct RayVisitor final : btBroadphaseRayCallback {
    RayVisitor(glm::vec3 start, glm::vec3 end, RayHits& out) : from(start), result(out) {
        const glm::vec3 delta = end - from;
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
        const PhysicsWorld::Entry& entry = EntryOf(proxy);
        if (entry.trigger || !result.mask.Contains(entry.collider->layer())) return true;
        const glm::quat toLocal = glm::conjugate(entry.rotation);
        float distance;
        glm::vec3 normal;
        if (!RayShape(entry.built, toLocal * (from - entry.position), toLocal * direction, distance,
                      normal))
            return true;
        if (distance > length) return true;
        normal = entry.rotation * normal;
        if (result.all) {
            result.hits.push_back({&entry, distance, normal});
            return true;
        }
        // Equal distances go to the collider made first.
        if (result.nearest &&
            (distance > result.nearestDistance ||
             (distance == result.nearestDistance && entry.order > result.nearest->order)))
            return true;
        result.nearest = &entry;
        result.nearestDistance = distance;
        result.nearestNormal = normal;
        return true;
    }

    glm::vec3 from;
    glm::vec3 direction;
    float length;
    RayHits& result;
};

// The part of a ray that can meet a collider.
struct Segment {
    glm::vec3 origin;
    glm::vec3 direction;  // unit
    float start;
    float end;
    glm::vec3 from() const { return origin + direction * start; }
    glm::vec3 to() const { return origin + direction * end; }
};

}  // namespace

// The broadphase tree of every collider's bounds, without a pair cache: a step asks the
// tree only about what moved, and ray casts walk it.
struct PhysicsWorld::Impl {
    btNullPairCache noPairs;
    btDbvtBroadphase broadphase{&noPairs};

    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<Entry*> volumes;  // by creation order
    std::vector<Entry*> moved;
    std::vector<Entry*> stale;
    std::vector<Entry*> unplaced;                              // joined, not yet in the tree
    std::unordered_map<const Transform*, Entry*> onTransform;  // the first of each object's
    std::vector<const Transform*> walk;
    std::vector<Entry*> grown;
    std::vector<Entry*> near;
    std::vector<std::pair<Entry*, Entry*>> touching;  // volume, solid
    std::vector<Collider*> retriggered;
    std::vector<Event> events;
    std::vector<ObjectHandle> receivers;

    std::int64_t step = 0;
    std::uint64_t nextSerial = 1;
    std::size_t joinedSinceRebuild = 0;
    std::int64_t lastJoinStep = 0;
    bool delivering = false;
    bool destroyedWhileDelivering = false;

    // Pairs come from queries of the tree for what moved, never from the tree's own pass.
    Impl() { broadphase.m_deferedcollide = true; }

    ~Impl() {
        for (auto& entry : entries) {
            if (entry->proxy) broadphase.destroyProxy(entry->proxy, nullptr);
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
        entry.trigger = collider.isTrigger();
        entry.index = entries.size();
        entry.transform = &collider.transform();
        Entry*& first = onTransform[entry.transform];
        entry.nextOnTransform = first;
        first = &entry;
        Place(entry, false);
        unplaced.push_back(&entry);
        collider.entry_ = &entry;
        entries.push_back(std::move(owned));
        if (entry.trigger) {
            auto at = std::lower_bound(
                volumes.begin(), volumes.end(), entry.order,
                [](const Entry* v, std::uint64_t order) { return v->order < order; });
            volumes.insert(at, &entry);
        }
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
        if (entry->proxy)
            broadphase.destroyProxy(entry->proxy, nullptr);
        else
            std::erase(unplaced, entry);
        if (entry->moved) std::erase(moved, entry);
        if (entry->stale) std::erase(stale, entry);
        Unlink(*entry);
        const std::size_t at = entry->index;
        std::unique_ptr<Entry> owned = std::move(entries[at]);
        if (at + 1 != entries.size()) {
            entries[at] = std::move(entries.back());
            entries[at]->index = at;
        }
        entries.pop_back();
        collider.entry_ = nullptr;
    }

    void Unlink(Entry& entry) {
        auto found = onTransform.find(entry.transform);
        if (found == onTransform.end()) return;
        Entry** link = &found->second;
        while (*link && *link != &entry)
            link = &(*link)->nextOnTransform;
        if (*link) *link = entry.nextOnTransform;
        if (!found->second) onTransform.erase(found);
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
            if (entry->proxy) broadphase.destroyProxy(entry->proxy, nullptr);
            entry->collider->entry_ = nullptr;
        }
        entries.clear();
        unplaced.clear();
        volumes.clear();
        moved.clear();
        stale.clear();
        onTransform.clear();
        grown.clear();
        events.clear();
        Transform::ClearChanged();
    }

    // ---- poses ----

    void MarkMoved(Entry& entry) {
        if (entry.moved) return;
        entry.moved = true;
        moved.push_back(&entry);
    }

    void ClearMoved() {
        for (Entry* entry : moved)
            entry->moved = false;
        moved.clear();
    }

    // Rebuilds the entry from its collider: shape, pose, layers and bounds.
    void Place(Entry& entry, bool inWorld) {
        const Collider& collider = *entry.collider;
        const Transform& transform = *entry.transform;
        const glm::vec3 scale = transform.lossyScale();
        entry.built = Scaled(collider.LocalShape(), scale);
        entry.layer = collider.layer();
        entry.triggerLayers = collider.triggerLayers();
        const glm::quat rotation = transform.rotation();
        entry.position = transform.position() + rotation * (collider.center() * scale);
        entry.rotation = rotation;
        if (inWorld && entry.proxy) {
            glm::vec3 low, high;
            Bounds(PlaceShape(entry), low, high);
            broadphase.setAabb(entry.proxy, ToBullet(low), ToBullet(high), nullptr);
        }
        MarkMoved(entry);
    }

    void MarkStale(Entry& entry) {
        if (entry.stale) return;
        entry.stale = true;
        stale.push_back(&entry);
    }

    // Every collider on the transform or below it is rebuilt at the next sync.
    void MarkSubtree(const Transform& top) {
        walk.assign(1, &top);
        while (!walk.empty()) {
            const Transform* transform = walk.back();
            walk.pop_back();
            if (auto found = onTransform.find(transform); found != onTransform.end())
                for (Entry* entry = found->second; entry; entry = entry->nextOnTransform)
                    MarkStale(*entry);
            walk.insert(walk.end(), transform->children().begin(), transform->children().end());
        }
    }

    // A transform in the changed list under another one there is taken with its ancestor.
    static bool AncestorChanged(const Transform& transform) {
        for (const Transform* t = transform.parent(); t; t = t->parent())
            if (t->inChanged()) return true;
        return false;
    }

    // Brings the world up to date before a query or step: only the colliders whose
    // transforms (or their ancestors') changed, or whose fields or layer did, are rebuilt.
    void Sync() {
        for (const Transform* transform : Transform::changed())
            if (!AncestorChanged(*transform)) MarkSubtree(*transform);
        Transform::ClearChanged();
        RebuildStale();
        JoinTree();
    }

    // Colliders that joined since the last sync enter the tree where they stand now. A
    // level's colliders are switched on where their templates stand, most of them at the
    // same place; put in the tree one by one there, they would make it a long chain.
    void JoinTree() {
        for (Entry* entry : unplaced) {
            glm::vec3 low, high;
            Bounds(PlaceShape(*entry), low, high);
            entry->proxy =
                broadphase.createProxy(ToBullet(low), ToBullet(high), 0, entry,
                                       entry->trigger ? kVolumeGroup : kSolidGroup, 0, nullptr);
        }
        unplaced.clear();
    }

    void RebuildStale() {
        if (stale.empty()) return;
        retriggered.clear();
        for (Entry* entry : stale) {
            entry->stale = false;
            if (entry->collider->isTrigger() != entry->trigger)
                retriggered.push_back(entry->collider);
            else
                Place(*entry, true);
        }
        stale.clear();
        // A collider that became or stopped being a volume joins again as the other kind.
        for (Collider* collider : retriggered) {
            Remove(*collider, false);
            Add(*collider);
        }
    }

    // ---- overlaps ----

    void Step() {
        if (delivering) return;
        ++step;
        Sync();
        RebuildTreesAfterLoads();
        FindOverlaps();
        MakeEvents();
        ClearMoved();
        DeliverEvents();
    }

    // The broadphase builds its trees one insertion at a time. Once many colliders have
    // joined (a scene load) and then stood still for two steps, the trees are built again
    // top down: queries and ray casts then visit fewer boxes.
    void RebuildTreesAfterLoads() {
        constexpr std::size_t kJoined = 64;
        if (joinedSinceRebuild < kJoined || step - lastJoinStep <= 2) return;
        broadphase.optimize();
        joinedSinceRebuild = 0;
    }

    // Only pairs with a collider that moved can have changed: each one that moved is
    // tested against the colliders of the other kind whose bounds meet its own.
    void FindOverlaps() {
        touching.clear();
        for (Entry* entry : moved) {
            const btBroadphaseProxy& proxy = *entry->proxy;
            Neighbours query(near, entry->trigger ? kSolidGroup : kVolumeGroup);
            broadphase.aabbTest(proxy.m_aabbMin, proxy.m_aabbMax, query);
            const Placed shape = PlaceShape(*entry);
            for (Entry* other : near) {
                Entry* volume = entry->trigger ? entry : other;
                Entry* solid = entry->trigger ? other : entry;
                if (Reports(*volume, *solid) && Touching(shape, PlaceShape(*other)))
                    touching.emplace_back(volume, solid);
            }
        }
        // Volume by volume, so that each list is looked through once, however many of its
        // colliders moved.
        std::sort(touching.begin(), touching.end(), [](const auto& x, const auto& y) {
            return std::less<const Entry*>{}(x.first, y.first);
        });
        const Entry* indexed = nullptr;
        for (auto [volume, solid] : touching) {
            if (volume != indexed) {
                Index(*volume);
                indexed = volume;
            }
            Confirm(*volume, *solid);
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

    // Each collider in the volume's list learns where it stands there.
    void Index(const Entry& volume) {
        for (std::size_t i = 0; i < volume.overlaps.size(); ++i)
            if (Entry* solid = volume.overlaps[i].entry) Point(*solid, volume, i);
    }

    void Point(Entry& solid, const Entry& volume, std::size_t at) const {
        solid.lookupVolume = &volume;
        solid.lookupStep = step;
        solid.lookupAt = at;
    }

    void Confirm(Entry& volume, Entry& solid) {
        auto& list = volume.overlaps;
        if (solid.lookupVolume == &volume && solid.lookupStep == step) {
            list[solid.lookupAt].seen = step;
            return;
        }
        Point(solid, volume, list.size());
        list.push_back({solid.collider, &solid, solid.order, step, step, 0});
        solid.insideOf.push_back(&volume);
        if (!volume.grown) {
            volume.grown = true;
            grown.push_back(&volume);
        }
    }

    // The overlaps of every solid that moved learn it, so that making the events reads
    // each volume's own list only, not every collider inside it.
    void MarkMovedOverlaps() {
        for (const Entry* entry : moved) {
            if (entry->trigger) continue;
            for (Entry* volume : entry->insideOf)
                for (Overlap& o : volume->overlaps)
                    if (o.entry == entry) o.moved = step;
        }
    }

    void MakeEvents() {
        MarkMovedOverlaps();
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
                // An overlap with a collider that moved ends unless a test confirmed it.
                if ((volume->moved || o.moved == step) && o.seen != step) {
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
    // object when its turn begins (transforms are data only), less those that have said
    // they take no trigger calls. The list is kept with the volume until the object's
    // components change or one of them stops taking calls.
    void DeliverAll() {
        const Collider* current = nullptr;
        const std::size_t count = events.size();
        for (std::size_t i = 0; i < count; ++i) {
            // The receivers read the other collider's object: both lie all over the heap,
            // so they are fetched a few events ahead, the collider first, then its object.
            if (i + 8 < count) __builtin_prefetch(events[i + 8].other);
            if (i + 4 < count) {
                const char* object =
                    reinterpret_cast<const char*>(&events[i + 4].other->gameObject());
                __builtin_prefetch(object);
                __builtin_prefetch(object + 64);
                __builtin_prefetch(object + 128);
            }
            const Event& event = events[i];
            if (event.volume != current) {
                current = event.volume;
                receivers.clear();
                if (Live(*current, event.serial)) {
                    Entry& volume = *current->entry_;
                    ListReceivers(volume);
                    receivers = volume.receivers;
                }
            }
            Deliver(event);
        }
    }

    static void ListReceivers(Entry& volume) {
        const SceneObject& object = volume.collider->gameObject();
        if (!volume.receiversStale && volume.receiversStamp == object.componentsStamp()) return;
        volume.receivers.clear();
        for (const auto& component : object.components())
            if (component.get() != &object.transform() && component->takesTriggerCalls())
                volume.receivers.push_back(component->handle());
        volume.receiversStamp = object.componentsStamp();
        volume.receiversStale = false;
    }

    static bool Live(const Collider& volume, std::uint64_t serial) {
        return volume.entry_ && volume.entry_->serial == serial;
    }

    void Deliver(const Event& event) {
        Collider& other = *event.other;
        for (ObjectHandle handle : receivers) {
            if (!Live(*event.volume, event.serial)) return;
            auto* component = static_cast<Component*>(Object::Resolve(handle));
            if (!component || !component->isActiveAndEnabled() ||
                !component->takesTriggerCall(kTakes[static_cast<int>(event.call)]))
                continue;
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
            // A default call said it is not wanted: the volume lists its receivers again.
            if (!component->takesTriggerCalls() && Live(*event.volume, event.serial))
                event.volume->entry_->receiversStale = true;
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

    static void Fill(RaycastHit& hit, const Segment& segment, const Entry& entry, float distance,
                     glm::vec3 normal) {
        hit.distance = segment.start + distance;
        hit.point = segment.origin + segment.direction * hit.distance;
        const float length = glm::length(normal);
        hit.normal = length > 0 ? normal / length : -segment.direction;
        hit.collider = entry.collider;
        hit.rigidbody = entry.collider->attachedRigidbody();
        hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &entry.collider->transform();
    }

    void Cast(const Segment& segment, RayHits& result) {
        const glm::vec3 from = segment.from(), to = segment.to();
        if (!(glm::dot(to - from, to - from) > 0)) return;
        RayVisitor visitor(from, to, result);
        broadphase.rayTest(ToBullet(from), ToBullet(to), visitor);
    }

    bool Raycast(const Ray& ray, LayerMask mask, RaycastHit& hit) {
        hit = {};
        Sync();
        Segment segment;
        if (!Clip(ray, segment)) return false;
        RayHits result{.mask = mask};
        Cast(segment, result);
        if (!result.nearest) return false;
        Fill(hit, segment, *result.nearest, result.nearestDistance, result.nearestNormal);
        return true;
    }

    std::vector<RaycastHit> RaycastAll(const Ray& ray, LayerMask mask) {
        std::vector<RaycastHit> hits;
        Sync();
        Segment segment;
        if (!Clip(ray, segment)) return hits;
        RayHits result{.mask = mask, .all = true};
        Cast(segment, result);
        hits.resize(result.hits.size());
        for (std::size_t i = 0; i < result.hits.size(); ++i)
            Fill(hits[i], segment, *result.hits[i].entry, result.hits[i].distance,
                 result.hits[i].normal);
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
void PhysicsWorld::Changed(Collider& collider) {
    if (collider.entry_) impl_->MarkStale(*collider.entry_);
}
void PhysicsWorld::SyncAll() {
    impl_->Sync();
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
