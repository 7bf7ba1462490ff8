#pragma once
// The level's lifecycle: BeginLevel (from an authored hook) starts play, EndLevel ends it
// and reports the won game-over after a delay.
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

class LevelWinHandler;

class LevelStarter : public engine::Component {
  public:
    engine::Ref<LevelWinHandler> winHandler;

    bool began() const { return began_; }
    bool ended() const { return ended_; }

    // State inGame, gate open, begun, win handler watching. Without a win handler the
    // call fails once the state and gate have changed, and began stays false.
    void BeginLevel();
    // Ended, gate closed at once, gameOver (won) after `delay` seconds of game time.
    void EndLevel(float delay);

  private:
    engine::Routine WaitEnd(float t);
    bool began_ = false;
    bool ended_ = false;
};
