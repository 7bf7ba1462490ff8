/*
 * Applies the enabled variations to one decor object in a fixed order: child, position, rotation.
 * The two list draws report through their return value whether there was anything to draw from, so
 * a single warning covers both.
 */
#include "game/GameLogic/DecorData.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

void DecorData::PerformRandomization() {
    if (!objectToRandomize) return;
    bool skipped = false;
    if (randomizeChild) skipped = !RandomizeChildInParent();
    // The call stands left of the ||, so the move is still tried when the child draw was skipped.
    if (randomizePosition) skipped = !RandomizeLocalPos() || skipped;
    if (randomizeRotation) RandomizeLocalRot();
    if (skipped)
        engine::Log::Warning(
            "Decor '{}' has no children or no spots to choose from; that choice was skipped",
            objectToRandomize->gameObject().name);
}

bool DecorData::RandomizeChildInParent() {
    const int n = static_cast<int>(objectChildren.size());
    for (int i = 1; i < n; ++i)
        if (objectChildren[i]) objectChildren[i]->SetActive(false);
    const int roll = engine::Random::Range(0, 5);
    if (n == 0) return false;
    // The roll is 0 to 4, so with sometimesDisableAll two outcomes in five (0 and 1) end here with
    // no child switched on.
    if (sometimesDisableAll && roll < 2) return true;
    const int chosen = engine::Random::Range(0, n - 1);  // the last child is never chosen
    if (objectChildren[chosen]) objectChildren[chosen]->SetActive(true);
    return true;
}

bool DecorData::RandomizeLocalPos() {
    const int m = static_cast<int>(positions.size());
    if (m == 0) return false;
    const int chosen = engine::Random::Range(0, m - 1);  // the last spot is never chosen
    if (positions[chosen]) objectToRandomize->SetPosition(positions[chosen]->position());
    return true;
}

// Replaces the whole rotation: only the heading about y is drawn, and any tilt about x or z
// becomes 0.
void DecorData::RandomizeLocalRot() {
    const float angle = engine::Random::Range(randomRotationRange.x, randomRotationRange.y);
    objectToRandomize->SetEulerAngles(glm::vec3(0, angle, 0));
}
