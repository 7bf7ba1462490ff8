#pragma once
// One decor object of a BlockDecorRandomizer and the variations applied to it: show one of
// its alternative children, move it to one of its spots, turn it to a random heading. The
// child and spot draws are over [0, n - 1): the last child and the last spot are never
// chosen. A draw over an empty list cannot be made: it is skipped with a warning naming
// the object, and nothing is switched on or moved.
#include <glm/vec2.hpp>

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class DecorData {
  public:
    engine::Ref<engine::Transform> objectToRandomize;
    bool randomizeChild = false;
    bool sometimesDisableAll = false;
    std::vector<engine::Ref<engine::SceneObject>> objectChildren;
    bool randomizePosition = false;
    std::vector<engine::Ref<engine::Transform>> positions;
    bool randomizeRotation = false;
    glm::vec2 randomRotationRange{0.0f};

    void PerformRandomization();

  private:
    // False when the draw over the alternatives could not be made (none to draw from).
    bool RandomizeChildInParent();
    bool RandomizeLocalPos();
    void RandomizeLocalRot();
};
