/*
 * Computes the cell positions for the chosen shape, has the copies made there, then attaches them.
 * Each call to Fill adds a further set of copies.
 */
#include "game/GameLogic/LevelGenerativeTools/InstantiateInsideArea.h"

#include "engine/core/SceneObject.h"
#include "game/GameLogic/LevelGenerativeTools/GenerativeClasses.h"

void InstantiateInsideArea::Fill() {
    // The offset is added along the world axes; this object's rotation does not turn it.
    const glm::vec3 center = transform().position() + offset;
    std::vector<glm::vec3> positions;
    if (shape == Shape::Box)
        positions = GenerativeClasses::BoxPositions(spacing, limit, center);
    else if (shape == Shape::Sphere)
        positions = GenerativeClasses::SpherePositions(spacing, radius, center);
    for (engine::SceneObject* copy : GenerativeClasses::CopiesAt(template_, positions))
        copy->transform().SetParent(&transform(), true);
}
