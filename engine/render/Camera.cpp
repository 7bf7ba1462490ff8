#include "engine/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// Cameras between their OnEnable and OnDisable: main() looks only at these, so that finding
// the main camera every frame does not walk the whole world.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Forget(Camera* camera) {
    auto& cameras = EnabledCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

// Where a component stands in scene order: its scene (in load order, the persistent scene
// after them), then the sibling index of each object down its path, then its place on its
// object. Sibling indices are counted from one and the place follows a zero, so that an
// object's own components come before its children's, as the world visits them.
std::vector<std::size_t> SceneOrder(const Component& component) {
    std::vector<std::size_t> path;
    for (const Transform* t = &component.transform(); t; t = t->parent())
        path.push_back(static_cast<std::size_t>(t->GetSiblingIndex()) + 1);
    World& world = World::Get();
    const Scene* scene = &component.gameObject().scene();
    std::size_t sceneIndex = world.scenes().size() + 1;
    for (std::size_t i = 0; i < world.scenes().size(); ++i)
        if (world.scenes()[i].get() == scene) sceneIndex = i;
    if (scene == &world.persistentScene()) sceneIndex = world.scenes().size();
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    const auto& components = component.gameObject().components();
    const auto place = std::find_if(components.begin(), components.end(),
                                    [&](const auto& owned) { return owned.get() == &component; });
    path.push_back(0);
    path.push_back(static_cast<std::size_t>(place - components.begin()));
    return path;
}

// Depth never reaches zero in a division: a point in the camera's plane lands far out.
float SafeDepth(float depth) {
    constexpr float smallest = 1e-6f;
    if (std::abs(depth) >= smallest) return depth;
    return depth < 0 ? -smallest : smallest;
}

}  // namespace

Camera::~Camera() {
    Forget(this);
}

void Camera::OnEnable() {
    Forget(this);
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    Forget(this);
}

Camera* Camera::main() {
    Camera* found = nullptr;
    std::vector<std::size_t> foundOrder;
    for (Camera* camera : EnabledCameras()) {
        if (!camera->isActiveAndEnabled() || !camera->gameObject().CompareTag("MainCamera"))
            continue;
        if (!found) {
            found = camera;
            continue;
        }
        // More than one: the first in scene order wins.
        if (foundOrder.empty()) foundOrder = SceneOrder(*found);
        std::vector<std::size_t> order = SceneOrder(*camera);
        if (order < foundOrder) {
            found = camera;
            foundOrder = std::move(order);
        }
    }
    return found;
}

float Camera::aspect() {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

glm::vec2 Camera::HalfExtent() const {
    const float halfHeight =
        orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

glm::vec3 Camera::ViewportToView(glm::vec3 viewport) const {
    const glm::vec2 centred = glm::vec2(viewport) * 2.0f - 1.0f;  // -1..1 across the view
    glm::vec2 planar = centred * HalfExtent();
    if (!orthographic) planar *= viewport.z;
    return {planar, viewport.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    const Transform& pose = transform();
    return pose.position() + pose.rotation() * ViewportToView(viewport);
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const Transform& pose = transform();
    const glm::vec3 view = glm::inverse(pose.rotation()) * (world - pose.position());
    glm::vec2 planar = glm::vec2(view) / HalfExtent();
    if (!orthographic) planar /= SafeDepth(view.z);
    return {planar * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) {
    return {screen.x / static_cast<float>(Screen::width()),
            screen.y / static_cast<float>(Screen::height()), screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) {
    return {viewport.x * static_cast<float>(Screen::width()),
            viewport.y * static_cast<float>(Screen::height()), viewport.z};
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    const Transform& pose = transform();
    if (orthographic) return {ViewportToWorldPoint({viewport, nearClipPlane}), pose.forward()};
    // The view-space point at depth one is the direction through the pixel.
    const glm::vec3 through = ViewportToView({viewport, 1.0f});
    return {pose.position(), glm::normalize(pose.rotation() * through)};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({screen, 0.0f})));
}

glm::mat4 Camera::ViewMatrix() const {
    // The inverse of the camera's pose without its scale.
    const Transform& pose = transform();
    return glm::mat4_cast(glm::inverse(pose.rotation())) *
           glm::translate(glm::mat4(1.0f), -pose.position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const glm::vec2 half = HalfExtent();
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

}  // namespace engine
