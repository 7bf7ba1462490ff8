#include "game/Utils/InputManager.h"

#include "engine/input/Input.h"

using engine::Input;
using engine::TouchPhase;

bool InputManager::TouchingBegan() {
    if (!active_) return false;
    if (Input::GetMouseButtonDown(0)) return true;
    return Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
}

bool InputManager::TouchingEnded() {
    if (!active_) return false;
    if (Input::GetMouseButtonUp(0)) return true;
    return Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Ended;
}
