#pragma once
// The global input gate: while it is closed no press begins or ends, so nothing can be
// picked up or dropped before a level begins or after it ends.
#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "engine/input/Input.h"

class InputManager : public engine::Component {
  public:
    static bool active() { return active_; }
    static void SetActive(bool newStatus) { active_ = newStatus; }

    // A press began (or ended) this frame: the primary mouse button, or else the first
    // touch's phase. Only the first touch counts; a cancelled touch never ends.
    // Inline, as every draggable asks both each frame.
    static bool TouchingBegan() {
        return Gated(engine::Input::GetMouseButtonDown(0), engine::TouchPhase::Began);
    }
    static bool TouchingEnded() {
        return Gated(engine::Input::GetMouseButtonUp(0), engine::TouchPhase::Ended);
    }

    static inline engine::Static<bool> active_{false};

  private:
    // The press edge, when the gate is open; what covers the level is looked at only when
    // there is one.
    static bool Gated(bool mouseEdge, engine::TouchPhase phase) {
        if (!active_) return false;
        using engine::Input;
        const bool edge =
            mouseEdge || (Input::touchCount() > 0 && Input::GetTouch(0).phase == phase);
        return edge && !Covered();
    }
    // While an advert or the pause menu covers the screen, no touch reaches the game.
    static bool Covered();
};
