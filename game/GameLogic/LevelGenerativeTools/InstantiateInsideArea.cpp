#include "game/GameLogic/LevelGenerativeTools/InstantiateInsideArea.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Instantiate.h"
#include "game/GameLogic/LevelGenerativeTools/GenerativeClasses.h"

void InstantiateInsideArea::Fill() {
    const glm::vec3 center = transform().position() + offset;
    std::vector<glm::vec3> positions;
    if (shape == Shape::Box)
        positions = GenerativeClasses::BoxPositions(spacing, limit, center);
    else if (shape == Shape::Sphere)
        positions = GenerativeClasses::SpherePositions(spacing, radius, center);
    for (const glm::vec3& position : positions) {
        engine::SceneObject* copy = engine::Instantiate(template_);
        if (!copy) return;  // the missing template is logged by Instantiate
        copy->transform().SetPosition(position);
        copy->transform().SetRotation(glm::quat(1, 0, 0, 0));
        copy->transform().SetParent(&transform(), true);
    }
}
