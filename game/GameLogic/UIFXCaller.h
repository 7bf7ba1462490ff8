#pragma once
// The scene's one entry point for user-interface effects: code asks for an effect by
// name, and the hooks of that name in the scene decide what is shown.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"

class EventHookInvoker;

class UIFXCaller : public engine::Component {
  public:
    enum class Effect { ConfettiShower = 0, HeartFaces = 1 };

    // The most recently created caller; never cleared.
    static inline engine::Static<engine::Ref<UIFXCaller>> instance;
    engine::Ref<EventHookInvoker> fxCaller;

    void CallEffect(Effect effect);
    void CallEffect(const std::string& effect);

    static const char* EffectName(Effect effect);

    void Awake() override;
};
