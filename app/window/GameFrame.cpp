/*
 * Computes the game's rectangle inside the drawable and the size of a new window, both as pure
 * functions of the sizes passed in.
 */
#include "app/window/GameFrame.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

GameFrame GameFrame::In(glm::ivec2 drawable) {
    const glm::ivec2 whole = glm::max(drawable, glm::ivec2(1));
    // For 1920 x 1080 the width is 810 and the left offset 555.
    const int width =
        std::min(whole.x, static_cast<int>(std::lround(static_cast<float>(whole.y) * widest)));
    return {{(whole.x - width) / 2, 0}, {std::max(width, 1), whole.y}};
}

glm::ivec2 GameFrame::FitWindow(glm::ivec2 wanted, glm::ivec2 usable) {
    if (usable.x <= 0 || usable.y <= 0 || wanted.y <= 0) return wanted;
    // Both limits are heights, so one scale serves both sides.
    const float most = std::min(static_cast<float>(usable.y) * displayShare,
                                static_cast<float>(usable.x) * displayShare * wanted.y / wanted.x);
    if (static_cast<float>(wanted.y) <= most) return wanted;
    const float scale = most / static_cast<float>(wanted.y);
    return {static_cast<int>(std::floor(wanted.x * scale)), static_cast<int>(std::floor(most))};
}
