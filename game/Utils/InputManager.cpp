#include "game/Utils/InputManager.h"

#include "engine/input/Input.h"
#include "engine/services/AdService.h"

using engine::Input;
using engine::TouchPhase;

// While an advert covers the screen, no touch reaches the game.
// Every grid object asks twice a frame: the advert is only looked at when there is a touch.
bool InputManager::TouchingBegan() {
    if (!active_) return false;
    const bool began = Input::GetMouseButtonDown(0) ||
                       (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began);
    return began && !engine::AdService::Current().isShowing();
}

bool InputManager::TouchingEnded() {
    if (!active_) return false;
    const bool ended = Input::GetMouseButtonUp(0) ||
                       (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Ended);
    return ended && !engine::AdService::Current().isShowing();
}
