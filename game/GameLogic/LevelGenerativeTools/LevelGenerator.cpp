/*
 * Walks an arrow through a grid of cells and drops a piece at each free cell it reaches.
 * GenerateStart checks the model, places the first piece and hands its drawn successor to
 * Generate, which repeats step, test, drop and draw until a test fails or no successor is found.
 * The arrow's transform holds the current cell and heading, and filledPositions remembers the
 * cells already used. Everything that moves the arrow during a walk goes through StepArrow, which
 * keeps it on the grid anchored at genStartPosition.
 */
#include "game/GameLogic/LevelGenerativeTools/LevelGenerator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace {
// Room for float error in the box test; positions are snapped to the grid already.
constexpr float kBoundaryTolerance = 1e-3f;
}  // namespace

glm::vec3 LevelGenerator::currentPosition() const {
    return arrowVirtual->position();
}

glm::quat LevelGenerator::currentRotation() const {
    return arrowVirtual->rotation();
}

void LevelGenerator::OnEnable() {
    if (arrowVirtual) arrowVirtual->SetPosition(genStartPosition);
}

// Euler angles in degrees for an absolute heading, not a turn relative to where the arrow points
// now. A value outside the enumeration is treated as forward.
glm::vec3 LevelGenerator::GetNextRotation(FacingDirection direction) {
    switch (direction) {
        case FacingDirection::forward:
            return {0, 0, 0};
        case FacingDirection::backward:
            return {0, 180, 0};
        case FacingDirection::right:
            return {0, 90, 0};
        case FacingDirection::left:
            return {0, 270, 0};
        case FacingDirection::up:
            return {270, 0, 0};
        case FacingDirection::down:
            return {90, 0, 0};
    }
    return {0, 0, 0};
}

// Moves a position to the nearest grid point counted from genStartPosition. With start 0 and
// spacing 2, 3.9999 becomes 4, so the small errors of rotated steps do not add up along the walk.
// Without a usable spacing the position is returned as it came.
glm::vec3 LevelGenerator::Snapped(glm::vec3 position) const {
    const float spacing = generativeModel ? generativeModel->gridSpacing() : 0;
    if (spacing <= 0) return position;
    return genStartPosition + glm::round((position - genStartPosition) / spacing) * spacing;
}

void LevelGenerator::StepArrow(FacingDirection direction) {
    engine::Transform& arrow = *arrowVirtual;
    // The heading must be set first, because forward() below is read from the new rotation.
    arrow.SetEulerAngles(GetNextRotation(direction));
    const float spacing = generativeModel ? generativeModel->gridSpacing() : 0;
    arrow.SetPosition(Snapped(arrow.position() + arrow.forward() * spacing));
}

// Exact float comparison works here because StepArrow snaps positions to the same grid; unsnapped
// ones could miss a match by a rounding error.
bool LevelGenerator::AlreadyFilledThis(glm::vec3 position) const {
    for (const glm::vec3& filled : filledPositions)
        if (filled.x == position.x && filled.y == position.y && filled.z == position.z) return true;
    return false;
}

bool LevelGenerator::InsideBoundary(glm::vec3 position) const {
    const glm::vec3 distance = glm::abs(position - generationCenter);
    // generationBoundry is the full size of the box: a size of 10 around center 0 accepts
    // positions up to 5 on either side, plus the tolerance, so a cell exactly on the edge is
    // inside.
    const glm::vec3 half = generationBoundry / 2.0f + kBoundaryTolerance;
    return distance.x <= half.x && distance.y <= half.y && distance.z <= half.z;
}

// Looks one cell ahead along the arrow's present heading without moving the arrow.
bool LevelGenerator::NextArrowStepHitsBarrier() const {
    const float spacing = generativeModel ? generativeModel->gridSpacing() : 0;
    return !InsideBoundary(Snapped(arrowVirtual->position() + arrowVirtual->forward() * spacing));
}

void LevelGenerator::Drop(const GenerativeModel::GenerativeObject& piece, glm::quat rotation) {
    piece.SpawnGenerative(arrowVirtual->position(), rotation, generationFolder.get());
    filledPositions.push_back(arrowVirtual->position());
}

void LevelGenerator::GenerateStart() {
    if (!generativeModel || generativeModel->generatives.empty()) {
        engine::Log::Error("LevelGenerator on '{}': the generative model has no pieces",
                           gameObject().name);
        return;
    }
    // With no grid size each step would stay in place, and the search for a free cell in Generate
    // could not advance.
    if (generativeModel->gridSpacing() <= 0) {
        engine::Log::Error(
            "LevelGenerator on '{}': the generative model's grid size must be "
            "greater than 0",
            gameObject().name);
        return;
    }
    // The arrow moves before the first drop, so the first piece lands one cell forward of where
    // the arrow stood.
    StepArrow(FacingDirection::forward);
    const GenerativeModel::GenerativeObject* piece = generativeModel->GetRandomGenerative();
    Drop(*piece, arrowVirtual->rotation());
    const auto [next, direction] = piece->GetNextRandom(*generativeModel);
    Generate(next, direction);
}

// Runs as a loop, so a long chain does not deepen the call stack. A null piece ends it, which is
// how a piece without successors finishes the walk.
void LevelGenerator::Generate(const GenerativeModel::GenerativeObject* piece,
                              FacingDirection direction) {
    while (piece) {
        if (steps <= 0) return;
        StepArrow(direction);
        if (!InsideBoundary(arrowVirtual->position())) return;
        // Skip over filled cells in a straight line.
        while (AlreadyFilledThis(arrowVirtual->position())) {
            if (steps <= 0) return;
            // Keeps the same heading, so the arrow crosses occupied cells until it finds a free
            // one or leaves the box.
            StepArrow(direction);
            if (!InsideBoundary(arrowVirtual->position())) return;
        }
        Drop(*piece, piece->rotationZero ? glm::quat(1, 0, 0, 0) : arrowVirtual->rotation());
        // Tested before the next heading is drawn, so reaching the wall ends the walk even if the
        // successor would have turned away from it.
        if (NextArrowStepHitsBarrier()) return;
        const auto [next, nextDirection] = piece->GetNextRandom(*generativeModel);
        piece = next;
        direction = nextDirection;
    }
}
