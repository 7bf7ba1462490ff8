#pragma once
// What stands under a point of the scene view: the objects whose solid colliders a ray
// meets, nearest first. The edited scene is not in the physics world (nothing of it has
// started), so the shapes are tested here, in each collider's own space. A second click on
// the same spot picks the next one under the first, so that objects standing in one place
// can all be reached.
#include <glm/vec2.hpp>

#include <vector>

#include "engine/physics/Ray.h"

namespace engine {
class Collider;
class Scene;
class SceneObject;
}  // namespace engine

class ScenePicker {
  public:
    struct Hit {
        engine::SceneObject* object = nullptr;
        float distance = 0;
    };
    // Every object of the scene hit by the ray, each once, nearest first.
    static std::vector<Hit> HitsAlong(const engine::Scene& scene, const engine::Ray& ray);
    // The distance along the ray to the collider's shape, or a negative one for a miss.
    static float Distance(const engine::Collider& collider, const engine::Ray& ray);

    // A click at `screen` with these hits: the nearest, or, clicked again within a few
    // pixels of the last click, the one after `selected` in the list. None for no hits.
    engine::SceneObject* Click(glm::vec2 screen, const std::vector<Hit>& hits,
                               const engine::SceneObject* selected);

    static constexpr float sameSpotPixels = 4;

  private:
    glm::vec2 lastClick_{-1e9f};
};
