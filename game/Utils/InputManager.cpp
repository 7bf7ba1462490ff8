/*
 * Answers the gate's last question by asking the advert service, then the pause menu.
 */
#include "game/Utils/InputManager.h"

#include "engine/services/AdService.h"
#include "game/UI/PauseMenu.h"

bool InputManager::Covered() {
    return engine::AdService::Current().isShowing() || com::bramvik::game::PauseMenu::showing();
}
