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

}  // namespace
