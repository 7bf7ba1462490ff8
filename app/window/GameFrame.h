#pragma once
// Where the game is drawn in the window. A portrait window shows it whole; a wider one
// (landscape, say) keeps a portrait frame of the widest shape the levels are framed for
// (3:4) in the middle, with bars at the sides, so that the screens' bands never stretch
// over the rooms. And the size a window opens at: portrait, at most 90 % of the display's
// usable height.
#include <glm/vec2.hpp>

struct GameFrame {
    glm::ivec2 offset{0};  // drawable pixels from the bottom left
    glm::ivec2 size{1};

    // The widest the game is shown, width over height.
    static constexpr float widest = 3.0f / 4.0f;
    static constexpr float displayShare = 0.9f;

    static GameFrame In(glm::ivec2 drawable);
    // The wanted size, shrunk (keeping its shape) to fit the usable part of the display;
    // unchanged when the display is unknown (0).
    static glm::ivec2 FitWindow(glm::ivec2 wanted, glm::ivec2 usable);
};
