#pragma once
// Tells the player, once, that their progress is not being kept: the store could not be read
// at the start (the game goes on without saving), or a save failed. A notice at the top of
// the window for a few seconds, and one warning on the log; never a dialog that stops play.
#include <string>

class SaveNotice {
  public:
    // After each frame: looks at the store and starts the notice the first time it is needed.
    void Look(double now);
    // Inside the window's UI frame.
    void Draw() const;
    bool shown() const { return !text_.empty(); }

    static constexpr double shownSeconds = 8.0;

  private:
    std::string text_;
    double until_ = 0;
};
