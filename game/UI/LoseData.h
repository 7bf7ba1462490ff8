#pragma once

namespace com::bramvik::game {

// What the lose screen shows: the level's score.
struct LoseData {
    int Score = 0;
};

}  // namespace com::bramvik::game
