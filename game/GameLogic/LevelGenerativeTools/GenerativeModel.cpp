/*
 * Spawns pieces and makes the random choices that chain one piece to the next. A piece names its
 * successors by template path, and GetNextRandom resolves the drawn path through the model that is
 * passed in. The pieces returned are pointers into the model's generatives, so they hold only
 * while that list is left unchanged.
 */
#include "game/GameLogic/LevelGenerativeTools/GenerativeModel.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Instantiate.h"

engine::SceneObject* GenerativeModel::GenerativeObject::SpawnGenerative(
    glm::vec3 spawnPosition, glm::quat rotation, engine::Transform* parent) const {
    // With a parent, the copy is created in the parent's scene, so that it can then be attached
    // there.
    engine::SceneObject* copy = engine::Instantiate(
        sourceObject, nullptr, parent ? &parent->gameObject().scene() : nullptr);
    if (!copy) return nullptr;  // the missing template is logged by Instantiate
    // The world pose is set before the parenting, which is told to keep it; the parent's own
    // position and rotation therefore do not shift the piece.
    copy->transform().SetPosition(spawnPosition);
    copy->transform().SetRotation(rotation);
    if (parent) copy->transform().SetParent(parent, true);
    return copy;
}

// Entries are equally likely whatever their number of headings: with two successors holding one
// and three headings, the first's heading comes up half the time and each of the other's one time
// in six. A drawn path that the model does not hold gives a null piece, which callers must check.
std::pair<const GenerativeModel::GenerativeObject*, FacingDirection>
GenerativeModel::GenerativeObject::GetNextRandom(const GenerativeModel& model) const {
    if (generativesWithDirections.empty()) return {nullptr, FacingDirection::forward};
    const GenerativeWithDirection& next = generativesWithDirections[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(generativesWithDirections.size())))];
    if (next.targetFacingDirections.empty()) return {nullptr, FacingDirection::forward};
    const FacingDirection direction = next.targetFacingDirections[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(next.targetFacingDirections.size())))];
    return {model.GetGenerative(next.targetObject), direction};
}

const GenerativeModel::GenerativeObject* GenerativeModel::GetRandomGenerative() const {
    if (generatives.empty()) return nullptr;
    return &generatives[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(generatives.size())))];
}

const GenerativeModel::GenerativeObject* GenerativeModel::GetGenerative(
    const std::string& templatePath) const {
    for (const GenerativeObject& generative : generatives)
        if (generative.sourceObject == templatePath) return &generative;
    return nullptr;
}
