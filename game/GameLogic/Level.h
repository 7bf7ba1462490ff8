#pragma once
// One layout of the random level: the scene object that holds all of it (characters,
// objects, grids, decor) and the rooms asset that says where the camera looks.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class RoomsInfo;

class Level {
  public:
    engine::Ref<engine::SceneObject> levelParent;
    RoomsInfo* levelRoomInfo = nullptr;

    // The levelParent of each entry, in order.
    static std::vector<engine::Ref<engine::SceneObject>> GetSceneObjectsInLevels(
        const std::vector<Level>& levels);
};
