#pragma once
// How the editor's scene view looks at the edited scene: through the scene's main camera
// when it has one, else through a framing of its own with the game's look (orthographic,
// from above at 60 degrees) that holds every drawn object of the scene and the areas the
// editor draws (generators', fillers'). Screen points are
// pixels from the bottom left of the view, as the engine's camera has them.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Ray.h"

namespace engine {
class Camera;
class Scene;
}  // namespace engine

class EditorCamera {
  public:
    // The game's own angle over its rooms.
    static constexpr float pitchDegrees = 60;

    // How the editor first looks at the scene in a view of `size` pixels: through the
    // main camera when there is one, else through a framing of the scene.
    static EditorCamera For(const engine::Scene& scene, glm::ivec2 size);

    // Takes the pose and lens of `camera`.
    void LookThrough(const engine::Camera& camera);
    // Frames what the scene draws (its mesh renderers), seen at the game's angle, in a
    // view of `size` pixels.
    void Frame(const engine::Scene& scene, glm::ivec2 size);
    // A view of another size keeps the framing's height.
    void SetSize(glm::ivec2 size) { size_ = glm::max(size, glm::ivec2(1)); }
    // Zooms in (> 1) or out (< 1) about the middle of the view.
    void Zoom(float factor);
    // Slides the view so that what was under a screen point moves by `screenDelta` pixels
    // (for a perspective camera, what stands 10 units in front of it).
    void Pan(glm::vec2 screenDelta);

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    engine::Ray ScreenPointToRay(glm::vec2 screen) const;
    glm::vec2 WorldToScreenPoint(glm::vec3 world) const;
    // Where the ray from the screen point meets the level plane at height y; false when
    // it runs along it.
    bool FloorPoint(glm::vec2 screen, float y, glm::vec3& point) const;

    glm::ivec2 size() const { return size_; }
    glm::vec3 position() const { return position_; }
    float orthographicSize() const { return orthographicSize_; }

  private:
    glm::vec2 HalfExtent() const;

    glm::vec3 position_{0.0f, 15.0f, -8.66f};
    glm::quat rotation_{1, 0, 0, 0};
    bool orthographic_ = true;
    float orthographicSize_ = 5;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    glm::ivec2 size_{1};
};
