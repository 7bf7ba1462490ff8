#pragma once
// Fires its hook a given number of seconds of game time after it is asked to; a new
// request replaces a pending one, and a pending one can be cancelled. A pending delay
// also ends, unfired, when the object is deactivated or destroyed.
#include <optional>

#include "engine/core/Component.h"
#include "engine/events/Hook.h"
#include "engine/routines/Routine.h"

class WaitEvent : public engine::Component {
  public:
    std::optional<engine::Hook> Event;

    void PerformEvent(float WaitTime);
    void CancelWait();

  private:
    engine::Routine FireAfter(float seconds);
};
