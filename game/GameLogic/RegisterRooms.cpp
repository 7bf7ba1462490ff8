/*
 * Binds the room data and the camera handler that reads it to their registry names, with the
 * nested room record ahead of the asset that lists rooms.
 */
#include "game/GameLogic/RegisterRooms.h"

#include "engine/data/TypeRegistry.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/GameLogic/RoomsHandler.h"
#include "game/GameLogic/RoomsInfo.h"

using engine::TypeRegistry;

void RegisterRooms() {
    // The registered name joins outer and nested type with a dot, not with "::".
    TypeRegistry::RegisterRecord<RoomsInfo::Room>("RoomsInfo.Room")
        .Field("roomId", &RoomsInfo::Room::roomId)
        .Field("roomCameraPoint", &RoomsInfo::Room::roomCameraPoint)
        .Field("roomZoom", &RoomsInfo::Room::roomZoom)
        .Field("cameraOffset", &RoomsInfo::Room::cameraOffset);
    TypeRegistry::RegisterAsset<RoomsInfo>("RoomsInfo")
        .Field("Note", &RoomsInfo::Note)
        .Field("roomsInScene", &RoomsInfo::roomsInScene);
    // vCam has to be linked, while cameraStareTarget may stay empty and is then looked up by tag.
    TypeRegistry::RegisterComponent<RoomsHandler>("RoomsHandler")
        .Field("vCam", &RoomsHandler::vCam)
        .Field("cameraStareTarget", &RoomsHandler::cameraStareTarget);
}
