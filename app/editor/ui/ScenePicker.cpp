#include "app/editor/ui/ScenePicker.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

// Slab test of a ray against an axis-aligned box; the entry distance, or negative.
float RayBox(glm::vec3 origin, glm::vec3 direction, glm::vec3 low, glm::vec3 high) {
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-8f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return -1;
            continue;
        }
        float t1 = (low[axis] - origin[axis]) / direction[axis];
        float t2 = (high[axis] - origin[axis]) / direction[axis];
        if (t1 > t2) std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
        if (near > far) return -1;
    }
    if (far < 0) return -1;
    return std::max(near, 0.0f);
}

float RaySphere(glm::vec3 origin, glm::vec3 direction, glm::vec3 center, float radius) {
    const glm::vec3 to = origin - center;
    const float a = glm::dot(direction, direction);
    const float b = 2 * glm::dot(to, direction);
    const float c = glm::dot(to, to) - radius * radius;
    const float discriminant = b * b - 4 * a * c;
    if (discriminant < 0) return -1;
    const float root = std::sqrt(discriminant);
    const float t = (-b - root) / (2 * a);
    if (t >= 0) return t;
    return (-b + root) / (2 * a) >= 0 ? 0.0f : -1.0f;
}

void Collect(engine::Transform& transform, const std::function<void(engine::Collider&)>& visit) {
    engine::SceneObject& object = transform.gameObject();
    if (!object.activeSelf()) return;
    for (engine::Collider* collider : object.GetComponents<engine::Collider>())
        if (collider->enabled() && !collider->isTrigger()) visit(*collider);
    for (engine::Transform* child : transform.children())
        Collect(*child, visit);
}

}  // namespace

float ScenePicker::Distance(const engine::Collider& collider, const engine::Ray& ray) {
    // In the collider's own space, where its shape is axis-aligned; the distance is then
    // measured back in the world.
    const engine::Transform& pose = collider.transform();
    const glm::mat4 toLocal = pose.worldToLocalMatrix();
    const glm::vec3 origin(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 direction(toLocal * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 center = collider.center();
    float t = -1;
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        t = RayBox(origin, direction, center - box->size() / 2.0f, center + box->size() / 2.0f);
    } else if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        t = RaySphere(origin, direction, center, sphere->radius());
    } else if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
        // The capsule's box: close enough to pick by.
        glm::vec3 extent(capsule->radius() * 2);
        extent[std::clamp(capsule->direction(), 0, 2)] =
            std::max(capsule->height(), capsule->radius() * 2);
        t = RayBox(origin, direction, center - extent / 2.0f, center + extent / 2.0f);
    }
    if (t < 0) return -1;
    const glm::vec3 world(pose.localToWorldMatrix() * glm::vec4(origin + direction * t, 1.0f));
    return glm::dot(world - ray.origin, ray.direction);
}

std::vector<ScenePicker::Hit> ScenePicker::HitsAlong(const engine::Scene& scene,
                                                     const engine::Ray& ray) {
    std::vector<Hit> hits;
    for (engine::Transform* root : scene.roots())
        Collect(*root, [&](engine::Collider& collider) {
            const float distance = Distance(collider, ray);
            if (distance < 0) return;
            engine::SceneObject* object = &collider.gameObject();
            auto known = std::find_if(hits.begin(), hits.end(),
                                      [&](const Hit& hit) { return hit.object == object; });
            if (known == hits.end())
                hits.push_back({object, distance});
            else
                known->distance = std::min(known->distance, distance);
        });
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
    return hits;
}

engine::SceneObject* ScenePicker::Click(glm::vec2 screen, const std::vector<Hit>& hits,
                                        const engine::SceneObject* selected) {
    const bool sameSpot = glm::distance(screen, lastClick_) <= sameSpotPixels;
    lastClick_ = screen;
    if (hits.empty()) return nullptr;
    if (sameSpot)
        for (std::size_t i = 0; i < hits.size(); ++i)
            if (hits[i].object == selected) return hits[(i + 1) % hits.size()].object;
    return hits.front().object;
}
