#pragma once
// The pieces a LevelGenerator drops, which piece may follow which and in which headings,
// and the length of one arrow step. Pieces are template paths; a path is a piece's
// identity in the model.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <utility>
#include <vector>

#include "engine/data/Asset.h"
#include "game/GameLogic/LevelGenerativeTools/FacingDirection.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class GenerativeModel : public engine::Asset {
  public:
    class GenerativeObject {
      public:
        struct GenerativeWithDirection {
            std::string targetObject;  // a piece's sourceObject
            std::vector<FacingDirection> targetFacingDirections;
        };

        std::string sourceObject;
        bool rotationZero = false;
        std::vector<GenerativeWithDirection> generativesWithDirections;

        const std::string& mainTemplate() const { return sourceObject; }
        // A copy of the piece at the world pose, put under parent keeping that pose.
        engine::SceneObject* SpawnGenerative(glm::vec3 spawnPosition, glm::quat rotation,
                                             engine::Transform* parent) const;
        // A uniform successor entry, then a uniform heading of it; the piece is the
        // model's generative of that template, or none. None also when this piece has no
        // successors or its drawn successor no headings (nothing is drawn that cannot be).
        std::pair<const GenerativeObject*, FacingDirection> GetNextRandom(
            const GenerativeModel& model) const;
    };

    std::vector<GenerativeObject> generatives;
    float gridSize = 1;

    float gridSpacing() const { return gridSize; }
    // A uniform draw among the generatives; none when there are none.
    const GenerativeObject* GetRandomGenerative() const;
    // The first generative whose sourceObject is this template, or none.
    const GenerativeObject* GetGenerative(const std::string& templatePath) const;
};
