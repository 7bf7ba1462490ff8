#include "game/UI/UImanager.h"

namespace com::bramvik::game {

void UImanager::IncreaseScore(int _score) {
    instance.get()->score += _score;
}

int UImanager::GetCurrentScore() {
    return instance.get()->score;
}

void UImanager::Awake() {
    instance = this;
}

void UImanager::OnDestroy() {
    instance = nullptr;
}

}  // namespace com::bramvik::game
