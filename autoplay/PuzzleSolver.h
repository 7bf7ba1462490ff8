#pragma once
// Finds drags that win a level's puzzle: each drag takes one movable item to a free point
// of its grid, and the last one leaves every character surely satisfied. The search tries
// every single drag first, then every pair, then a best-first search led by the number of
// characters not yet satisfied, within a bound on the placements it looks at.
#include <cstddef>
#include <vector>

#include "autoplay/LevelPuzzle.h"

class PuzzleSolver {
  public:
    struct Drag {
        int item = -1;
        int point = -1;
        friend bool operator==(const Drag&, const Drag&) = default;
    };
    struct Plan {
        bool solved = false;
        std::vector<Drag> drags;  // empty when solved at the start
    };

    // Placements the best-first search may look at before it gives up.
    static constexpr std::size_t searchBudget = 200000;

    // Every drag possible from a placement, item by item, points in order.
    static std::vector<Drag> Drags(const LevelPuzzle& puzzle, const LevelPuzzle::Placement& from);
    static LevelPuzzle::Placement After(const LevelPuzzle::Placement& from, const Drag& drag);

    // The content checks: is the level won as it starts, and which single drags win it.
    static bool WonAtStart(const LevelPuzzle& puzzle) { return puzzle.Won(puzzle.start()); }
    static std::vector<Drag> WinningDrags(const LevelPuzzle& puzzle,
                                          const LevelPuzzle::Placement& from);

    static Plan Solve(const LevelPuzzle& puzzle, const LevelPuzzle::Placement& from);
    static Plan Solve(const LevelPuzzle& puzzle) { return Solve(puzzle, puzzle.start()); }
};
