#pragma once
// Something to press. A press and a release over it (on its graphics or their children)
// click it, when it is interactable and active: onClick runs its authored listeners, then the
// code-added ones.
#include "engine/core/Component.h"
#include "engine/events/Hook.h"

namespace engine {

class Button : public Component {
  public:
    bool interactable = true;
    Hook onClick;

    // Whether a click now would run onClick.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace engine
