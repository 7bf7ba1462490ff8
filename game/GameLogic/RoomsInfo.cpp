/*
 * Lends out the first room; the asset keeps ownership.
 */
#include "game/GameLogic/RoomsInfo.h"

const RoomsInfo::Room* RoomsInfo::GetFirstRoom() const {
    if (roomsInScene.empty()) return nullptr;
    return &roomsInScene.front();
}
