// The puzzle model and its solver on small hand-made levels: a row of points where an
// object on a neighbouring point is inside a character's volume.
#include "autoplay/PuzzleSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "autoplay/LevelPuzzle.h"

namespace {

using Contact = LevelPuzzle::Contact;
using Outcome = LevelPuzzle::Outcome;
using Reaction = LevelPuzzle::Reaction;

// Characters and objects on one row of points, or on two rows side by side: a character
// touches the objects on the points beside it (and, across rows, right opposite it).
struct Row {
    LevelPuzzle puzzle;
    int characterGrid = -1;
    int objectGrid = -1;
    std::vector<int> characterPoints;  // by position along the row
    std::vector<int> objectPoints;

    // `shared`: characters and objects move on one grid of `objectCount` points.
    Row(int characterCount, int objectCount, bool shared) {
        objectGrid = puzzle.AddGrid();
        characterGrid = shared ? objectGrid : puzzle.AddGrid();
        for (int i = 0; i < objectCount; ++i)
            objectPoints.push_back(puzzle.AddPoint(objectGrid));
        if (shared)
            characterPoints = objectPoints;
        else
            for (int i = 0; i < characterCount; ++i)
                characterPoints.push_back(puzzle.AddPoint(characterGrid));
    }
    int Character(int at) {
        return puzzle.AddCharacter("c" + std::to_string(at), characterGrid, characterPoints[at]);
    }
    int Object(int at, int priority) {
        return puzzle.AddObject("o" + std::to_string(at), objectGrid, objectPoints[at], priority);
    }
    // The character reacts to the object, and touches it from the points next to it.
    void Touching(int character, int object, Reaction reaction) {
        puzzle.SetReaction(character, object, reaction);
        for (std::size_t c = 0; c < characterPoints.size(); ++c)
            for (std::size_t o = 0; o < objectPoints.size(); ++o) {
                const int apart = static_cast<int>(c) - static_cast<int>(o);
                if (characterPoints[c] != objectPoints[o] && apart >= -1 && apart <= 1)
                    puzzle.SetContact(character, characterPoints[c], object, objectPoints[o],
                                      Contact::In);
            }
    }
};

struct Case {
    std::string name;
    std::function<LevelPuzzle()> build;
    bool wonAtStart;
    bool oneDragWins;  // from a start that is not won
    int drags;         // in the plan found; -1: unsolvable
};

std::vector<Case> Cases() {
    return {
        {"won at start",
         [] {
             Row row(0, 3, true);
             const int c = row.Character(0);
             row.Touching(c, row.Object(1, 1), Reaction::Compatible);
             return row.puzzle;
         },
         true, false, 0},
        {"one drag brings the compatible object",
         [] {
             Row row(0, 6, true);
             const int c = row.Character(0);
             row.Touching(c, row.Object(5, 1), Reaction::Compatible);
             return row.puzzle;
         },
         false, true, 1},
        {"a blocker must make room first",
         [] {
             // The character stands alone on its grid; plants fill both points beside it.
             Row row(1, 4, false);
             const int c = row.Character(0);
             row.Touching(c, row.Object(3, 1), Reaction::Compatible);
             row.Object(0, 5);  // reacted to by nobody
             row.Object(1, 5);
             return row.puzzle;
         },
         false, false, 2},
        {"the character has to move",
         [] {
             // The object stands on no grid; the character can step next to it.
             Row row(4, 0, false);
             const int fixed = row.puzzle.AddPoint(-1);
             const int c = row.Character(0);
             const int o = row.puzzle.AddObject("fixed", -1, fixed, 1);
             row.puzzle.SetReaction(c, o, Reaction::Compatible);
             row.puzzle.SetContact(c, row.characterPoints[3], o, fixed, Contact::In);
             return row.puzzle;
         },
         false, true, 1},
        {"nothing satisfies",
         [] {
             Row row(0, 5, true);
             const int c = row.Character(0);
             row.Touching(c, row.Object(3, 1), Reaction::Incompatible);
             return row.puzzle;
         },
         false, false, -1},
        {"one object cannot serve two characters far apart",
         [] {
             // Each of the two fixed characters touches one point of the row, far from
             // the other's: the search runs out of placements.
             LevelPuzzle puzzle;
             const int grid = puzzle.AddGrid();
             std::vector<int> row;
             for (int i = 0; i < 5; ++i)
                 row.push_back(puzzle.AddPoint(grid));
             const int left = puzzle.AddCharacter("left", -1, puzzle.AddPoint(-1));
             const int right = puzzle.AddCharacter("right", -1, puzzle.AddPoint(-1));
             const int food = puzzle.AddObject("food", grid, row[2], 1);
             for (int c : {left, right})
                 puzzle.SetReaction(c, food, Reaction::Compatible);
             puzzle.SetContact(left, puzzle.start()[0], food, row[0], Contact::In);
             puzzle.SetContact(right, puzzle.start()[1], food, row[4], Contact::In);
             return puzzle;
         },
         false, false, -1},
        {"a stronger incompatible object must leave",
         [] {
             Row row(1, 4, false);
             const int c = row.Character(0);
             row.Touching(c, row.Object(1, 1), Reaction::Compatible);
             row.Touching(c, row.Object(0, 4), Reaction::Incompatible);
             return row.puzzle;
         },
         false, true, 1},
        {"a tie of equal priorities is not trusted",
         [] {
             // Bringing the compatible object beside the incompatible one ties them.
             Row row(1, 4, false);
             const int c = row.Character(0);
             row.Touching(c, row.Object(0, 2), Reaction::Incompatible);
             row.Touching(c, row.Object(3, 2), Reaction::Compatible);
             return row.puzzle;
         },
         false, false, 2},
        {"a touch too close to call is not trusted",
         [] {
             // Point 2 only grazes the volume; plants stand on the two points that touch.
             Row row(1, 4, false);
             const int c = row.Character(0);
             const int o = row.Object(3, 1);
             row.Touching(c, o, Reaction::Compatible);
             row.puzzle.SetContact(c, row.characterPoints[0], o, row.objectPoints[2],
                                   Contact::Uncertain);
             row.Object(0, 1);
             row.Object(1, 1);
             return row.puzzle;
         },
         false, false, 2},
    };
}

TEST(PuzzleSolverTest, FindsShortSafePlansOrNone) {
    for (const Case& test : Cases()) {
        SCOPED_TRACE(test.name);
        const LevelPuzzle puzzle = test.build();
        EXPECT_EQ(PuzzleSolver::WonAtStart(puzzle), test.wonAtStart);
        const std::vector<PuzzleSolver::Drag> winning =
            PuzzleSolver::WinningDrags(puzzle, puzzle.start());
        if (!test.wonAtStart) {
            EXPECT_EQ(!winning.empty(), test.oneDragWins);
        }
        for (const PuzzleSolver::Drag& drag : winning)
            EXPECT_TRUE(puzzle.Won(PuzzleSolver::After(puzzle.start(), drag)));

        const PuzzleSolver::Plan plan = PuzzleSolver::Solve(puzzle);
        ASSERT_EQ(plan.solved, test.drags >= 0);
        if (!plan.solved) continue;
        EXPECT_EQ(static_cast<int>(plan.drags.size()), test.drags);
        // Each drag is one the level allows at its turn, and the last leaves it won.
        LevelPuzzle::Placement placement = puzzle.start();
        for (const PuzzleSolver::Drag& drag : plan.drags) {
            const std::vector<PuzzleSolver::Drag> allowed = PuzzleSolver::Drags(puzzle, placement);
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), drag), allowed.end());
            placement = PuzzleSolver::After(placement, drag);
        }
        EXPECT_TRUE(puzzle.Won(placement));
    }
}

struct Feeling {
    std::string name;
    std::vector<std::pair<int, Reaction>> inside;  // priority and reaction of each object
    Outcome expected;
};

TEST(PuzzleSolverTest, HighestPriorityDecidesAndTiesOfMixedOutcomesAreUncertain) {
    using R = Reaction;
    const std::vector<Feeling> feelings = {
        {"nothing near", {}, Outcome::Unsatisfied},
        {"compatible", {{1, R::Compatible}}, Outcome::Satisfied},
        {"incompatible above", {{1, R::Compatible}, {2, R::Incompatible}}, Outcome::Unsatisfied},
        {"compatible above", {{3, R::Compatible}, {2, R::Incompatible}}, Outcome::Satisfied},
        {"tie, same outcome", {{2, R::Compatible}, {2, R::Compatible}}, Outcome::Satisfied},
        {"tie, mixed outcome", {{2, R::Compatible}, {2, R::Incompatible}}, Outcome::Uncertain},
        {"ignored object", {{9, R::None}, {1, R::Compatible}}, Outcome::Satisfied},
    };
    for (const Feeling& feeling : feelings) {
        SCOPED_TRACE(feeling.name);
        LevelPuzzle puzzle;
        const int grid = puzzle.AddGrid();
        const int c = puzzle.AddCharacter("c", grid, puzzle.AddPoint(grid));
        for (const auto& [priority, reaction] : feeling.inside) {
            const int o = puzzle.AddObject("o", grid, puzzle.AddPoint(grid), priority);
            puzzle.SetReaction(c, o, reaction);
            puzzle.SetContact(c, puzzle.start()[0], o, puzzle.start().back(), Contact::In);
        }
        EXPECT_EQ(puzzle.Evaluate(puzzle.start(), c), feeling.expected);
        EXPECT_EQ(puzzle.Won(puzzle.start()), feeling.expected == Outcome::Satisfied);
    }
}

TEST(PuzzleSolverTest, UncertainTouchesMatterOnlyWhereTheyCouldDecide) {
    LevelPuzzle puzzle;
    const int grid = puzzle.AddGrid();
    const int c = puzzle.AddCharacter("c", grid, puzzle.AddPoint(grid));
    const int sure = puzzle.AddObject("sure", grid, puzzle.AddPoint(grid), 5);
    const int graze = puzzle.AddObject("graze", grid, puzzle.AddPoint(grid), 1);
    puzzle.SetReaction(c, sure, Reaction::Compatible);
    puzzle.SetReaction(c, graze, Reaction::Incompatible);
    const LevelPuzzle::Placement at = puzzle.start();
    puzzle.SetContact(c, at[0], sure, at[1], Contact::In);
    puzzle.SetContact(c, at[0], graze, at[2], Contact::Uncertain);
    // A grazing object below the deciding priority cannot change anything.
    EXPECT_EQ(puzzle.Evaluate(at, c), Outcome::Satisfied);

    // Alone, a grazing compatible object may or may not be counted.
    puzzle.SetReaction(c, sure, Reaction::None);
    puzzle.SetReaction(c, graze, Reaction::Compatible);
    EXPECT_EQ(puzzle.Evaluate(at, c), Outcome::Uncertain);
    // A grazing incompatible one leaves the character unsatisfied either way.
    puzzle.SetReaction(c, graze, Reaction::Incompatible);
    EXPECT_EQ(puzzle.Evaluate(at, c), Outcome::Unsatisfied);
}

}  // namespace
