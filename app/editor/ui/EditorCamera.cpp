#include "app/editor/ui/EditorCamera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameLogic/LevelGenerativeTools/InstantiateInsideArea.h"
#include "game/GameLogic/LevelGenerativeTools/LevelGenerator.h"

namespace {

// How far back from the middle of the framing the camera stands (well inside its far plane).
constexpr float kDistance = 40;
// Room around what is framed.
constexpr float kMargin = 1.1f;

struct Bounds {
    glm::vec3 low{-3.0f}, high{3.0f};
    bool any = false;
    void Add(glm::vec3 point) {
        low = any ? glm::min(low, point) : point;
        high = any ? glm::max(high, point) : point;
        any = true;
    }
    void AddBox(glm::vec3 center, glm::vec3 half) {
        Add(center - half);
        Add(center + half);
    }
};

// What the scene draws, and the areas the editor draws for it (a generator's or a filler's
// box or sphere, which may stand where nothing is drawn yet).
void Visit(engine::Transform& transform, Bounds& bounds) {
    engine::SceneObject& object = transform.gameObject();
    if (!object.activeSelf()) return;
    if (object.GetComponent<engine::MeshRenderer>()) {
        // The object's unit cube as the world has it: enough for a framing.
        const glm::mat4 toWorld = transform.localToWorldMatrix();
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                   (i & 4) ? 0.5f : -0.5f);
            bounds.Add(glm::vec3(toWorld * glm::vec4(corner, 1.0f)));
        }
    }
    for (const LevelGenerator* generator : object.GetComponents<LevelGenerator>())
        bounds.AddBox(generator->generationCenter, generator->generationBoundry / 2.0f);
    for (const InstantiateInsideArea* filler : object.GetComponents<InstantiateInsideArea>())
        bounds.AddBox(transform.position() + filler->offset,
                      filler->shape == InstantiateInsideArea::Shape::Sphere
                          ? glm::vec3(filler->radius)
                          : filler->limit / 2.0f);
    for (engine::Transform* child : transform.children())
        Visit(*child, bounds);
}

// The scene's own main camera: an enabled Camera on an active object tagged MainCamera.
// (While editing nothing is enabled in the engine's sense, so Camera::main() knows none.)
const engine::Camera* MainCameraOf(const engine::Scene& scene) {
    std::vector<engine::Transform*> open(scene.roots().begin(), scene.roots().end());
    while (!open.empty()) {
        engine::Transform* transform = open.front();
        open.erase(open.begin());
        engine::SceneObject& object = transform->gameObject();
        if (!object.activeSelf()) continue;
        if (object.CompareTag("MainCamera"))
            if (const auto* camera = object.GetComponent<engine::Camera>())
                if (camera->enabled()) return camera;
        open.insert(open.end(), transform->children().begin(), transform->children().end());
    }
    return nullptr;
}

}  // namespace

EditorCamera EditorCamera::For(const engine::Scene& scene, glm::ivec2 size) {
    EditorCamera camera;
    camera.SetSize(size);
    if (const engine::Camera* main = engine::Camera::main())
        camera.LookThrough(*main);
    else if (const engine::Camera* own = MainCameraOf(scene))
        camera.LookThrough(*own);
    else
        camera.Frame(scene, size);
    return camera;
}

void EditorCamera::LookThrough(const engine::Camera& camera) {
    position_ = camera.transform().position();
    rotation_ = camera.transform().rotation();
    orthographic_ = camera.orthographic;
    orthographicSize_ = camera.orthographicSize;
    fieldOfView_ = camera.fieldOfView;
    near_ = camera.nearClipPlane;
    far_ = camera.farClipPlane;
}

void EditorCamera::Frame(const engine::Scene& scene, glm::ivec2 size) {
    SetSize(size);
    orthographic_ = true;
    near_ = 0.3f;
    far_ = 1000;
    rotation_ = engine::Transform::FromEulerDegrees({pitchDegrees, 0, 0});
    Bounds bounds;
    for (engine::Transform* root : scene.roots())
        Visit(*root, bounds);
    const glm::vec3 low = bounds.low, high = bounds.high;
    const glm::vec3 middle = (low + high) / 2.0f;
    const glm::vec3 right = rotation_ * glm::vec3(1, 0, 0), up = rotation_ * glm::vec3(0, 1, 0);
    glm::vec2 half(0.5f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y,
                               (i & 4) ? high.z : low.z);
        half = glm::max(half, glm::vec2(std::abs(glm::dot(corner - middle, right)),
                                        std::abs(glm::dot(corner - middle, up))));
    }
    const float aspect = static_cast<float>(size_.x) / static_cast<float>(size_.y);
    orthographicSize_ = std::max(half.y, half.x / aspect) * kMargin;
    position_ = middle - rotation_ * glm::vec3(0, 0, kDistance);
}

void EditorCamera::Zoom(float factor) {
    if (factor <= 0) return;
    if (orthographic_)
        orthographicSize_ = std::clamp(orthographicSize_ / factor, 0.5f, 500.0f);
    else
        fieldOfView_ = std::clamp(fieldOfView_ / factor, 5.0f, 150.0f);
}

void EditorCamera::Pan(glm::vec2 screenDelta) {
    constexpr float kPerspectiveDepth = 10;
    const glm::vec2 perPixel =
        HalfExtent() * 2.0f / glm::vec2(size_) * (orthographic_ ? 1.0f : kPerspectiveDepth);
    position_ -= rotation_ * glm::vec3(screenDelta * perPixel, 0.0f);
}

glm::vec2 EditorCamera::HalfExtent() const {
    const float aspect = static_cast<float>(size_.x) / static_cast<float>(size_.y);
    const float halfHeight =
        orthographic_ ? orthographicSize_ : std::tan(glm::radians(fieldOfView_) / 2);
    return {halfHeight * aspect, halfHeight};
}

glm::mat4 EditorCamera::ViewMatrix() const {
    return glm::mat4_cast(glm::inverse(rotation_)) * glm::translate(glm::mat4(1.0f), -position_);
}

glm::mat4 EditorCamera::ProjectionMatrix() const {
    const glm::vec2 half = HalfExtent();
    if (orthographic_) return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, near_, far_);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), half.x / half.y, near_, far_);
}

engine::Ray EditorCamera::ScreenPointToRay(glm::vec2 screen) const {
    const glm::vec2 centred = screen / glm::vec2(size_) * 2.0f - 1.0f;
    const glm::vec2 planar = centred * HalfExtent();
    if (orthographic_)
        return {position_ + rotation_ * glm::vec3(planar, near_), rotation_ * glm::vec3(0, 0, 1)};
    return {position_, glm::normalize(rotation_ * glm::vec3(planar, 1.0f))};
}

glm::vec2 EditorCamera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 view = glm::inverse(rotation_) * (world - position_);
    glm::vec2 planar = glm::vec2(view) / HalfExtent();
    if (!orthographic_) planar /= std::max(view.z, 1e-4f);
    return (planar * 0.5f + 0.5f) * glm::vec2(size_);
}

bool EditorCamera::FloorPoint(glm::vec2 screen, float y, glm::vec3& point) const {
    const engine::Ray ray = ScreenPointToRay(screen);
    if (std::abs(ray.direction.y) < 1e-5f) return false;
    const float distance = (y - ray.origin.y) / ray.direction.y;
    point = ray.GetPoint(distance);
    return true;
}
