#include "game/Utils/InputManager.h"

#include "engine/services/AdService.h"

bool InputManager::AdvertShowing() {
    return engine::AdService::Current().isShowing();
}
