#pragma once
// Has the app platform check (and fix) what its SDK needs on the device, and switches its
// analytics collection on once the check is done, whatever it found. The check completes
// on the platform's worker thread; what follows it there touches no game state.
#include "engine/core/Component.h"

namespace com::bramvik::game {

class FirebaseInit : public engine::Component {
  public:
    void Awake() override;
};

}  // namespace com::bramvik::game
