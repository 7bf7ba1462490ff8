#pragma once
// The developer's panel over the game, shown and hidden with F1: how long the frames take
// (the game's logic, World::Frame, apart from the drawing), the game's state, the loaded
// scenes and the stored preference values. Drawn with ImGui.
#include <cstddef>
#include <vector>

class DevOverlay {
  public:
    // Adds the panel's font to ImGui's atlas (before its first frame) as the default font.
    DevOverlay();

    void Toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }

    // One frame's times in microseconds; the panel shows the last few seconds of them.
    void AddFrame(double logicMicros, double drawMicros);
    // Between ImGui::NewFrame and ImGui::Render; nothing when hidden. `drawCount` is what
    // the scene renderer drew last.
    void Draw(int drawCount);

  private:
    struct Times {
        double logic = 0;
        double draw = 0;
    };
    static constexpr std::size_t kKept = 240;

    bool visible_ = false;
    std::vector<Times> times_;  // a ring of the last kKept frames
    std::size_t next_ = 0;
};
