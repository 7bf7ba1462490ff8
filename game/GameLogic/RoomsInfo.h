#pragma once
// The rooms of one level scene: where the camera looks in each, how far it zooms and from
// which offset. The asset sits at the resource path equal to the name of the scene it
// serves ("Level_3" is assets/Resources/Level_3.json); the first room is the one shown.
#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "engine/data/Asset.h"

class RoomsInfo : public engine::Asset {
  public:
    struct Room {
        std::string roomId;               // written to the log when the room is activated
        glm::vec3 roomCameraPoint{0.0f};  // local position of the camera's stare target
        float roomZoom = 8;               // orthographic size at the reference aspect ratio
        glm::vec3 cameraOffset{0.0f};     // follow offset of the virtual camera's body
    };

    std::string Note = "Asset name must match scene name.";  // for the level designer
    std::vector<Room> roomsInScene;

    // The first room, or none when there are no rooms.
    const Room* GetFirstRoom() const;
};
