// The layout helper and the name marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/Utils/ChildrenPrefixer.h"
#include "game/Utils/SimpleSceneObjectGrid.h"
#include "tests/testkit/Near.h"
#include "tests/testkit/SceneTest.h"

using Grid = SimpleSceneObjectGrid;
using testkit::Near;

namespace {

// Checks how a row's children are placed and how object names are marked. The layout tests set the
// grid's fields, step a frame and read back the children's local positions and the row's name,
// because the grid does its work during the step and, in play, only with workInPlayMode on. The
// marker test needs no frames: it calls AddPrefix and RemovePrefix directly and reads the names
// straight afterwards.
class LayoutHelpersTest : public testkit::SceneTest {};

TEST_F(LayoutHelpersTest, ChildrenAreLinedUpAlongTheAxisForEachAlignment) {
    struct Case {
        const char* name;
        Grid::GridDirection direction;
        // A locked axis that the row does not run along is set to 0; an unlocked one keeps the
        // child's own value. Along red with blue locked, (7, 8, 9) becomes (0, 8, 0) for the first
        // child.
        Grid::LockedAxis locked;
        Grid::Alignment alignment;
        float spacing;
        bool flip;
        int children;
        std::vector<glm::vec3> expected;  // each child starts at (7, 8, 9)
        const char* objectName;
    };
    // In the centred cases child i stands at i * spacing minus half the child count, rounded down,
    // and that shift is not scaled by the spacing. Three children at spacing 2 give 0 - 1, 2 - 1
    // and 4 - 1, so -1, 1 and 3. Flipping negates the step but not the shift: -0 - 1, -1 - 1 and
    // -2 - 1. Sided rows have no shift.
    const Case cases[] = {
        {"centred, three",
         Grid::GridDirection::Blue,
         Grid::LockedAxis::All,
         Grid::Alignment::Centered,
         1,
         false,
         3,
         {{0, 0, -1}, {0, 0, 0}, {0, 0, 1}},
         "Object [Blue Grid]"},
        {"centred, two: half a unit off",
         Grid::GridDirection::Blue,
         Grid::LockedAxis::All,
         Grid::Alignment::Centered,
         1,
         false,
         2,
         {{0, 0, -1}, {0, 0, 0}},
         "Object [Blue Grid]"},
        {"centred, spacing 2: whole units off",
         Grid::GridDirection::Red,
         Grid::LockedAxis::All,
         Grid::Alignment::Centered,
         2,
         false,
         3,
         {{-1, 0, 0}, {1, 0, 0}, {3, 0, 0}},
         "Object [Red Grid]"},
        {"centred and flipped",
         Grid::GridDirection::Green,
         Grid::LockedAxis::All,
         Grid::Alignment::Centered,
         1,
         true,
         3,
         {{0, -1, 0}, {0, -2, 0}, {0, -3, 0}},
         "Object [Green Grid]"},
        {"sided",
         Grid::GridDirection::Red,
         Grid::LockedAxis::All,
         Grid::Alignment::Sided,
         1.5f,
         false,
         3,
         {{0, 0, 0}, {1.5f, 0, 0}, {3, 0, 0}},
         "Object [Red Grid]"},
        {"blue locked, along red: y kept",
         Grid::GridDirection::Red,
         Grid::LockedAxis::Blue,
         Grid::Alignment::Sided,
         1,
         false,
         2,
         {{0, 8, 0}, {1, 8, 0}},
         "Object [Red Grid]"},
        {"red-green locked, along red: z kept",
         Grid::GridDirection::Red,
         Grid::LockedAxis::RedGreen,
         Grid::Alignment::Sided,
         1,
         false,
         2,
         {{0, 0, 9}, {1, 0, 9}},
         "Object [Red Grid]"},
        {"one child: only renamed",
         Grid::GridDirection::Green,
         Grid::LockedAxis::All,
         Grid::Alignment::Centered,
         1,
         false,
         1,
         {{7, 8, 9}},
         "Object [Green Grid]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's row, so that one grid is stepped at a time.
        testkit::ResetEverything();
        auto& row = Create("Row");
        std::vector<engine::SceneObject*> children;
        for (int i = 0; i < c.children; ++i) {
            children.push_back(&Create("Child" + std::to_string(i), &row));
            // Three different non-zero values, so that an axis kept, an axis zeroed and an axis
            // laid out can be told apart.
            children.back()->transform().SetLocalPosition({7, 8, 9});
        }
        if (c.children > 1) children[1]->SetActive(false);  // inactive ones are laid out too
        auto& grid = row.AddComponent<Grid>();
        grid.direction = c.direction;
        grid.lockedAxis = c.locked;
        grid.alignment = c.alignment;
        grid.spacing = c.spacing;
        grid.flip = c.flip;
        // Without this the grid sleeps in play and neither the positions nor the name would
        // change.
        grid.workInPlayMode = true;
        Step();
        EXPECT_EQ(row.name, c.objectName);
        // Must stop the case on a mismatch, since the loop below pairs children with expected
        // positions by index.
        ASSERT_EQ(grid.children.size(), children.size());
        for (std::size_t i = 0; i < children.size(); ++i)
            EXPECT_TRUE(Near(children[i]->transform().localPosition(), c.expected[i])) << i;
    }
}

// Takes one grid through a frame asleep and a frame awake, so the first set of checks gives the
// baseline for the second.
TEST_F(LayoutHelpersTest, InPlayTheLayoutWaitsForWorkInPlayModeAndTheNameFollowsThePrefix) {
    auto& row = Create("Row");
    // Away from any place the layout would choose, so an unchanged position proves that the grid
    // did not run.
    Create("A", &row).transform().SetLocalPosition({3, 3, 3});
    Create("B", &row);
    auto& grid = row.AddComponent<Grid>();
    Step();
    EXPECT_EQ(row.name, "Row");
    EXPECT_TRUE(Near(row.transform().GetChild(0)->localPosition(), {3, 3, 3}));
    grid.workInPlayMode = true;
    grid.prefix = "Chairs";
    Step();
    EXPECT_EQ(row.name, "Chairs [Blue Grid]");
    // Two children centred along blue start at 0 - 2 / 2 = -1 on z, and the default lock clears
    // the 3s on x and y.
    EXPECT_TRUE(Near(row.transform().GetChild(0)->localPosition(), {0, 0, -1}));
}

TEST_F(LayoutHelpersTest, TheMarkerIsAddedOnceAtTheEndAndRemovedWhereverItStands) {
    auto& root = Create("Root");
    auto& shelf = Create("Shelf", &root);
    auto& book = Create("Book", &shelf);
    // Carries the marker both in the middle and at the end, so that adding can be checked for
    // skipping and removing for taking out each occurrence.
    auto& twice = Create("A_PREFIXb_PREFIX", &root);
    auto& hidden = Create("Hidden", &root);
    auto& underHidden = Create("UnderHidden", &hidden);
    // Switched off after its child is made: the walk must pass over this object and everything
    // below it, although the child was not switched off itself.
    hidden.SetActive(false);
    auto& prefixer = root.AddComponent<ChildrenPrefixer>();

    prefixer.AddPrefix();
    // A second call must not append the marker again, so the names below carry it once.
    prefixer.AddPrefix();
    EXPECT_EQ(root.name, "Root") << "its own object is left alone";
    EXPECT_EQ(shelf.name, "Shelf_PREFIX");
    EXPECT_EQ(book.name, "Book_PREFIX") << "every depth";
    EXPECT_EQ(twice.name, "A_PREFIXb_PREFIX") << "already marked";
    EXPECT_EQ(hidden.name, "Hidden");
    EXPECT_EQ(underHidden.name, "UnderHidden");

    prefixer.RemovePrefix();
    EXPECT_EQ(shelf.name, "Shelf");
    EXPECT_EQ(book.name, "Book");
    // Both markers go, leaving the "A" and the "b" that stood around the first one.
    EXPECT_EQ(twice.name, "Ab");

    prefixer.prefix = "";
    prefixer.AddPrefix();
    prefixer.RemovePrefix();
    EXPECT_EQ(shelf.name, "Shelf");
    EXPECT_EQ(twice.name, "Ab");
}

}  // namespace
