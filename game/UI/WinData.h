#pragma once

namespace com::bramvik::game {

// What the win screen shows: the coins the level earned.
struct WinData {
    int Coins = 0;
};

}  // namespace com::bramvik::game
