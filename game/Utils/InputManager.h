#pragma once
// The global input gate: while it is closed no press begins or ends, so nothing can be
// picked up or dropped before a level begins or after it ends.
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

class InputManager : public engine::Component {
  public:
    static bool active() { return active_; }
    static void SetActive(bool newStatus) { active_ = newStatus; }

    // A press began (or ended) this frame: the primary mouse button, or else the first
    // touch's phase. Only the first touch counts; a cancelled touch never ends.
    static bool TouchingBegan();
    static bool TouchingEnded();

    static inline engine::Static<bool> active_{false};
};
