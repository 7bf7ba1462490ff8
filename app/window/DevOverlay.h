#pragma once
// The developer's panel over the game, shown and hidden with F1: how long the frames take
// (the game's logic, World::Frame, apart from the drawing), the game's state, the loaded
// scenes, the stored preference values and the log's warnings and errors. Those are also
// counted on screen while the panel is hidden: a click on the counter opens the panel at
// its log, so a designer sees a broken level without a terminal. Drawn with ImGui.
#include <cstddef>
#include <vector>

#include "app/window/LogTally.h"

class DevOverlay {
  public:
    // Adds the panel's font to ImGui's atlas (before its first frame) as the default font.
    DevOverlay();

    void Toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }

    // One frame's times in microseconds; the panel shows the last few seconds of them.
    void AddFrame(double logicMicros, double drawMicros);
    // Between ImGui::NewFrame and ImGui::Render: the panel when shown, else the counter when
    // anything was warned of. `drawCount` is what the scene renderer drew last.
    void Draw(int drawCount);

  private:
    struct Times {
        double logic = 0;
        double draw = 0;
    };
    static constexpr std::size_t kKept = 240;

    // The warnings and errors: a button in the bottom left corner that opens the panel.
    void DrawCounter();
    void DrawLog();

    bool visible_ = false;
    bool logOpen_ = false;  // the panel opens at its log once, after a click on the counter
    LogTally tally_;
    std::vector<Times> times_;  // a ring of the last kKept frames
    std::size_t next_ = 0;
};
