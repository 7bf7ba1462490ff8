#pragma once
// Builds a block of scenery by walking an arrow through a 3D grid and dropping a piece at
// each new cell. Which piece may follow which, and the headings the arrow may take for it,
// come from a GenerativeModel. The walk stays inside the box of size generationBoundry
// centred on generationCenter: it ends when the next step along the current heading would
// leave it, when a step or a skip over filled cells would leave it, when steps is 0 or
// less, and when no successor can be drawn. Every placed piece takes a new cell of the
// box, so a walk always ends.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "game/GameLogic/LevelGenerativeTools/FacingDirection.h"
#include "game/GameLogic/LevelGenerativeTools/GenerativeModel.h"

class LevelGenerator : public engine::Component {
  public:
    using FacingDirection = ::FacingDirection;

    engine::Ref<engine::Transform> arrowVirtual;
    std::vector<glm::vec3> filledPositions;
    GenerativeModel* generativeModel = nullptr;
    glm::vec3 generationCenter{0.0f};
    glm::vec3 generationBoundry{0.0f};
    int steps = 10000;
    glm::vec3 genStartPosition{0.0f};
    engine::Ref<engine::Transform> generationFolder;
    float repetitionPenalty = 0.5f;  // authored tuning; no rule reads it yet
    float complexity = 0.5f;         // authored tuning; no rule reads it yet

    glm::vec3 currentPosition() const;
    glm::quat currentRotation() const;

    // Starts a generation from the arrow's place (designers run it; the game never does).
    void GenerateStart();
    // Turns the arrow to the direction's absolute heading and moves it one grid step
    // along it; the position is then snapped to the grid laid from genStartPosition.
    void StepArrow(FacingDirection direction);
    // The heading of a direction, as Euler angles in degrees.
    static glm::vec3 GetNextRotation(FacingDirection direction);

    void OnEnable() override;

  private:
    void Generate(const GenerativeModel::GenerativeObject* piece, FacingDirection direction);
    bool AlreadyFilledThis(glm::vec3 position) const;
    bool NextArrowStepHitsBarrier() const;
    bool InsideBoundary(glm::vec3 position) const;
    glm::vec3 Snapped(glm::vec3 position) const;
    void Drop(const GenerativeModel::GenerativeObject& piece, glm::quat rotation);
};
