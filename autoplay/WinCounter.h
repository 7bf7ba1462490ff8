#pragma once
// Counts the levels won in a run: each win screen that shows once the game is over.
#include "engine/core/Ref.h"

namespace com::bramvik::game {
class WinScreen;
}

class WinCounter {
  public:
    // Looks at the world as the last frame left it; returns whether a new win showed.
    bool Look();
    int levelsWon() const { return levelsWon_; }

  private:
    int levelsWon_ = 0;
    engine::Ref<com::bramvik::game::WinScreen> counted_;  // the win screen last counted
};
