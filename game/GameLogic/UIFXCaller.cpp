/*
 * Turns an effect, given as an enum value or as text, into a label fired on the linked invoker.
 */
#include "game/GameLogic/UIFXCaller.h"

#include "game/Utils/EventHookInvoker.h"

const char* UIFXCaller::EffectName(Effect effect) {
    switch (effect) {
        case Effect::ConfettiShower:
            return "ConfettiShower";
        case Effect::HeartFaces:
            return "HeartFaces";
    }
    // Reached only by a value outside the enum's named ones.
    return "";
}

void UIFXCaller::CallEffect(Effect effect) {
    fxCaller->DoEventLabel(EffectName(effect));
}

void UIFXCaller::CallEffect(const std::string& effect) {
    fxCaller->DoEventLabel(effect);
}

void UIFXCaller::Awake() {
    instance = this;
}
