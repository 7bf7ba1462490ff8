/*
 * Lists the parent objects of the levels; unset ones are kept, so result i belongs to levels[i].
 */
#include "game/GameLogic/Level.h"

std::vector<engine::Ref<engine::SceneObject>> Level::GetSceneObjectsInLevels(
    const std::vector<Level>& levels) {
    std::vector<engine::Ref<engine::SceneObject>> parents;
    parents.reserve(levels.size());
    for (const Level& level : levels)
        parents.push_back(level.levelParent);
    return parents;
}
