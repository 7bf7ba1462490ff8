#pragma once
// Interchangeable variants of one piece of decor, of which exactly one is shown.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class ToggleableGroup : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> gameObjects;

    // Shows one variant of the group, each with equal chance.
    void ToggleRandom();
    // Leaves exactly one entry switched on, drawn uniformly from the engine's random
    // state (one draw; none for an empty array); the others are switched off in order.
    static void ToggleOneRandom(const std::vector<engine::Ref<engine::SceneObject>>& entries);
};
