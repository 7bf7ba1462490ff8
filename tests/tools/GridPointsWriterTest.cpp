// The saved point lists written as the grids gather them, on a small scene document.
#include "tools/gridpoints/GridPointsWriter.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/RegisterGame.h"

namespace {

class GridPointsWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::Silence();
        engine::Engine::Start();
        RegisterGame();
        engine::Resources::SetAssetsRoot(MOODGRID_ASSETS_DIR);
    }
};

// A grid with, in hierarchy order: a point with an id, one without, a point of another
// grid, a point on an inactive object, and a nested point.
constexpr const char* kScene = R"({"objects": [
  {"name": "Grid", "components": [{"type": "Grid", "gridId": "g", "gridPoints": []}], "children": [
    {"name": "A", "id": "a", "components": [{"type": "GridPoint", "gridId": "g"}]},
    {"name": "B", "components": [{"type": "GridPoint", "gridId": "g"}]},
    {"name": "Other", "components": [{"type": "GridPoint", "gridId": "other"}]},
    {"name": "Off", "active": false, "components": [{"type": "GridPoint", "gridId": "g"}]},
    {"name": "Row", "children": [{"name": "C", "components": [{"type": "GridPoint", "gridId": "g"}]}]}
  ]}
]})";

TEST_F(GridPointsWriterTest, WritesTheGatheredPointsInHierarchyOrderNamingThemByTheirIds) {
    const auto result = GridPointsWriter::Write(engine::JsonDocument::Parse(kScene, "G.json"));
    EXPECT_TRUE(result.errors.empty());
    EXPECT_TRUE(result.changed);
    EXPECT_TRUE(result.differing.empty());  // an empty saved list is no list yet
    const engine::Json& grid = result.document["objects"][0];
    EXPECT_EQ(grid["components"][0]["gridPoints"], (engine::Json{"#a", "#g_0", "#g_1"}));
    EXPECT_EQ(grid["children"][1]["id"], "g_0");
    EXPECT_EQ(grid["children"][4]["children"][0]["id"], "g_1");
    EXPECT_FALSE(grid["children"][3].contains("id"));  // the inactive point is not listed
    // Named as the grid's gathering names them: counting every active point, of any grid.
    EXPECT_EQ(grid["children"][0]["name"], "Point 0");
    EXPECT_EQ(grid["children"][1]["name"], "Point 1");
    EXPECT_EQ(grid["children"][2]["name"], "Other");
    EXPECT_EQ(grid["children"][3]["name"], "Off");
    EXPECT_EQ(grid["children"][4]["children"][0]["name"], "Point 3");

    // Written again, nothing changes; a list that names too few points differs.
    const std::string written = result.document.dump();
    const auto again = GridPointsWriter::Write(engine::JsonDocument::Parse(written, "G.json"));
    EXPECT_FALSE(again.changed);
    engine::Json shorter = result.document;
    shorter["objects"][0]["components"][0]["gridPoints"] = engine::Json{"#a", "#g_1"};
    const auto stale =
        GridPointsWriter::Write(engine::JsonDocument::Parse(shorter.dump(), "G.json"));
    ASSERT_EQ(stale.differing.size(), 1u);
    EXPECT_NE(stale.differing[0].find("'g'"), std::string::npos);
}

// A level laid out one entry a line, with a leading comment: the names and the list are
// written into its text and every other character stays as typed.
TEST_F(GridPointsWriterTest, RewriteWritesNamesAndListIntoTheTextKeepingItsLayout) {
    const std::string level = R"(// A level: its comment stays.
{
 "objects": [
  {"name": "Floor", "position": [0, 0, 0.0]},
  {"name": "Grid", "components": [{"type": "Grid", "gridId": "level"}], "children": [
   {"template": "Grid/Point", "id": "a0", "position": [-2, 0, 2]},
   {"template": "Grid/Point", "name": "Corner", "id": "a1", "position": [2, 0, 2.0]},
   {"position": [0, 0, 0], "components": [{"type": "GridPoint", "gridId": "level"}]}
  ]},
  {"name": "Pretty grid",
   "components": [
    {
     "type": "Grid",
     "gridId": "h"
    }
   ],
   "children": [{"template": "Grid/Point", "id": "b0", "set": {"GridPoint": {"gridId": "h"}}}]}
 ]
}
)";
    const std::string expected = R"(// A level: its comment stays.
{
 "objects": [
  {"name": "Floor", "position": [0, 0, 0.0]},
  {"name": "Grid", "components": [{"type": "Grid", "gridId": "level", "gridPoints": ["#a0", "#a1", "#level_0"]}], "children": [
   {"template": "Grid/Point", "name": "Point 0", "id": "a0", "position": [-2, 0, 2]},
   {"template": "Grid/Point", "name": "Point 1", "id": "a1", "position": [2, 0, 2.0]},
   {"id": "level_0", "name": "Point 2", "position": [0, 0, 0], "components": [{"type": "GridPoint", "gridId": "level"}]}
  ]},
  {"name": "Pretty grid",
   "components": [
    {
     "type": "Grid",
     "gridId": "h",
     "gridPoints": ["#b0"]
    }
   ],
   "children": [{"template": "Grid/Point", "name": "Point 0", "id": "b0", "set": {"GridPoint": {"gridId": "h"}}}]}
 ]
}
)";
    std::vector<std::string> errors;
    const auto written = GridPointsWriter::Rewrite(level, "L.json", errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, expected);
    // Once written, the file is left as it is.
    const auto again = GridPointsWriter::Rewrite(*written, "L.json", errors);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *written);
    // A file that does not parse is refused with where it breaks.
    EXPECT_FALSE(GridPointsWriter::Rewrite("{\"objects\": [", "Broken.json", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("line 1"), std::string::npos);
}

}  // namespace
