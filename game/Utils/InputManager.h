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
    // Inline, as every draggable asks both each frame: the advert is looked at only when
    // there is a touch.
    static bool TouchingBegan() {
        if (!active_) return false;
        using engine::Input;
        const bool began =
            Input::GetMouseButtonDown(0) ||
            (Input::touchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Began);
        return began && !AdvertShowing();
    }
    static bool TouchingEnded() {
        if (!active_) return false;
        using engine::Input;
        const bool ended =
            Input::GetMouseButtonUp(0) ||
            (Input::touchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Ended);
        return ended && !AdvertShowing();
    }

    static inline engine::Static<bool> active_{false};

  private:
    // While an advert covers the screen, no touch reaches the game.
    static bool AdvertShowing();
};
