#include "game/Utils/InputManager.h"

#include "engine/input/Input.h"
#include "engine/services/AdService.h"

using engine::Input;
using engine::TouchPhase;

// While an advert covers the screen, no touch reaches the game.
bool InputManager::TouchingBegan() {
    if (!active_ || engine::AdService::Current().isShowing()) return false;
    if (Input::GetMouseButtonDown(0)) return true;
    return Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
}

bool InputManager::TouchingEnded() {
    if (!active_ || engine::AdService::Current().isShowing()) return false;
    if (Input::GetMouseButtonUp(0)) return true;
    return Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Ended;
}
