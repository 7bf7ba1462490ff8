#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/events/Hook.h"

// Fires its hook once, when it first runs (a level's start hook begins the level this way).
class StartEvent : public engine::Component {
  public:
    std::optional<engine::Hook> Event;
    void Start() override {
        if (Event) Event->Invoke();
    }
};
