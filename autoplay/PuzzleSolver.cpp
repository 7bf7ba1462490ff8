/*
 * Treats placements as nodes of a graph joined by drags. Solve rules out puzzles with a character
 * no compatible object can reach, then applies Drags and After one and two levels deep, and hands
 * what is left to BestFirst. That search stores each new placement with the index of its parent,
 * from which PathTo reads the plan back. No state outlives a call: the puzzle is only read and
 * placements are copied.
 */
#include "autoplay/PuzzleSolver.h"

#include <algorithm>
#include <queue>
#include <string>
#include <tuple>
#include <unordered_set>

namespace {

using Placement = LevelPuzzle::Placement;

// Two bytes per item, low byte first: point 300 becomes 0x2c, 0x01. Keys tell points 0 to 65535
// apart.
std::string KeyOf(const Placement& placement) {
    std::string key;
    key.reserve(placement.size() * 2);
    for (int point : placement) {
        key.push_back(static_cast<char>(point & 0xff));
        key.push_back(static_cast<char>((point >> 8) & 0xff));
    }
    return key;
}

struct Node {
    Placement placement;
    int parent;
    PuzzleSolver::Drag drag;
    int depth;
};

std::vector<PuzzleSolver::Drag> PathTo(const std::vector<Node>& nodes, int at) {
    std::vector<PuzzleSolver::Drag> drags;
    // The root has parent -1 and no drag of its own, so the walk stops before adding it. Drags
    // come out last first, hence the reverse.
    for (; nodes[at].parent >= 0; at = nodes[at].parent)
        drags.push_back(nodes[at].drag);
    std::reverse(drags.begin(), drags.end());
    return drags;
}

// Best first: fewest unsatisfied characters weighed twice against drags made so far.
PuzzleSolver::Plan BestFirst(const LevelPuzzle& puzzle, const Placement& from) {
    std::vector<Node> nodes{{from, -1, {}, 0}};
    std::unordered_set<std::string> seen{KeyOf(from)};
    using Entry = std::tuple<int, int, int>;  // key, unsatisfied, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    open.push({2 * puzzle.UnsatisfiedCount(from), puzzle.UnsatisfiedCount(from), 0});
    while (!open.empty() && nodes.size() < PuzzleSolver::searchBudget) {
        const int at = std::get<2>(open.top());
        open.pop();
        // Copied, because the push_back below can reallocate nodes and would leave a reference
        // dangling.
        const Placement placement = nodes[at].placement;
        const int depth = nodes[at].depth + 1;
        for (const PuzzleSolver::Drag& drag : PuzzleSolver::Drags(puzzle, placement)) {
            Placement next = PuzzleSolver::After(placement, drag);
            // Marked as seen when made, not when opened, so two routes to one placement yield a
            // single node.
            if (!seen.insert(KeyOf(next)).second) continue;
            const int unsatisfied = puzzle.UnsatisfiedCount(next);
            nodes.push_back({std::move(next), at, drag, depth});
            const int index = static_cast<int>(nodes.size()) - 1;
            if (unsatisfied == 0) return {true, PathTo(nodes, index)};
            // Lowest key opens first: one unsatisfied after four drags (6) goes before three
            // unsatisfied after one drag (7). Ties go to fewer unsatisfied, then to the older
            // node.
            open.push({2 * unsatisfied + depth, unsatisfied, index});
        }
    }
    // Reached when no placement is left to open or the budget is spent, so it doesn't prove that
    // the puzzle has no solution.
    return {};
}

// The places an item can stand on: the points of its grid, or where it is.
std::vector<int> PlacesOf(const LevelPuzzle& puzzle, const Placement& from, int item) {
    const int grid = puzzle.items()[item].grid;
    if (grid < 0) return {from[item]};
    std::vector<int> places;
    for (std::size_t point = 0; point < puzzle.points().size(); ++point)
        if (puzzle.points()[point].grid == grid) places.push_back(static_cast<int>(point));
    return places;
}

// A character that no compatible object can ever surely reach is never satisfied.
bool EveryCharacterCanBeSatisfied(const LevelPuzzle& puzzle, const Placement& from) {
    // Looks at each character alone and ignores priorities and the other items. False therefore
    // rules a win out, while true promises nothing.
    const auto& characters = puzzle.characterItems();
    const auto& objects = puzzle.objectItems();
    for (std::size_t c = 0; c < characters.size(); ++c) {
        bool reachable = false;
        for (int cp : PlacesOf(puzzle, from, characters[c])) {
            for (std::size_t o = 0; o < objects.size() && !reachable; ++o) {
                if (puzzle.reaction(static_cast<int>(c), static_cast<int>(o)) !=
                    LevelPuzzle::Reaction::Compatible)
                    continue;
                for (int op : PlacesOf(puzzle, from, objects[o]))
                    if (op != cp && puzzle.contact(static_cast<int>(c), cp, static_cast<int>(o),
                                                   op) == LevelPuzzle::Contact::In)
                        reachable = true;
            }
            if (reachable) break;
        }
        if (!reachable) return false;
    }
    return true;
}

}  // namespace

std::vector<PuzzleSolver::Drag> PuzzleSolver::Drags(const LevelPuzzle& puzzle,
                                                    const Placement& from) {
    const auto& points = puzzle.points();
    std::vector<bool> taken(points.size(), false);
    // Items that can't move block their points too. An item's own point is taken as well, so no
    // drag leaves it where it is.
    for (int point : from)
        if (point >= 0) taken[point] = true;
    std::vector<Drag> drags;
    const auto& items = puzzle.items();
    for (std::size_t item = 0; item < items.size(); ++item) {
        // Points off every grid also carry -1, so without this check a fixed item could match
        // them.
        if (items[item].grid < 0) continue;
        for (std::size_t point = 0; point < points.size(); ++point)
            if (!taken[point] && points[point].grid == items[item].grid)
                drags.push_back({static_cast<int>(item), static_cast<int>(point)});
    }
    return drags;
}

LevelPuzzle::Placement PuzzleSolver::After(const Placement& from, const Drag& drag) {
    Placement next = from;
    next[drag.item] = drag.point;
    return next;
}

std::vector<PuzzleSolver::Drag> PuzzleSolver::WinningDrags(const LevelPuzzle& puzzle,
                                                           const Placement& from) {
    std::vector<Drag> winning;
    for (const Drag& drag : Drags(puzzle, from))
        if (puzzle.Won(After(from, drag))) winning.push_back(drag);
    return winning;
}

PuzzleSolver::Plan PuzzleSolver::Solve(const LevelPuzzle& puzzle, const Placement& from) {
    if (puzzle.Won(from)) return {true, {}};
    if (!EveryCharacterCanBeSatisfied(puzzle, from)) return {};
    const std::vector<Drag> first = Drags(puzzle, from);
    for (const Drag& drag : first)
        if (puzzle.Won(After(from, drag))) return {true, {drag}};
    for (const Drag& drag : first) {
        const Placement middle = After(from, drag);
        // Moving the same item twice ends where a single drag would, or back at the start, and
        // both were already checked.
        for (const Drag& second : Drags(puzzle, middle))
            if (second.item != drag.item && puzzle.Won(After(middle, second)))
                return {true, {drag, second}};
    }
    return BestFirst(puzzle, from);
}
