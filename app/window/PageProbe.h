#pragma once
// What the page (and a test driving the page) can learn of the game's screen without
// reading pixels: the texts shown and where, the buttons a player can press, and where a
// finger would press and let go for the first drag of a winning plan of the level in play,
// and the values of the preferences store as the last commit left them.
// Positions are in the page's CSS pixels, from the canvas's top left corner.
#include <string>

#include <glm/vec2.hpp>

class PageProbe {
  public:
    // How game screen pixels (from the frame's bottom left) map to the page: the frame's
    // offset in the drawable, the drawable's height and its pixels per CSS pixel.
    struct Mapping {
        glm::vec2 frameOffset{0.0f};
        float drawableHeight = 0;
        float pixelsPerCss = 1;
    };

    // One JSON object: {"texts": [{"text", "x", "y"}...], "buttons": [{"label", "x", "y"}...],
    // "drag": {"from": {"x", "y"}, "to": {"x", "y"}} or null, "stored": {"KEY": value...}}.
    static std::string Describe(const Mapping& mapping);
};
