// The outside services in whole runs: the analytics events a played game writes, and the
// app link a run is opened with, which changes nothing in the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/services/LocalSocialService.h"
#include "tests/app/InProcessRun.h"
#include "tests/app/TempFolder.h"
#include "tests/testkit/SceneTest.h"

using apptest::AutoplayOptions;
using apptest::RunInProcess;
using nlohmann::json;

namespace {

std::vector<json> ReadLines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(json::parse(line));
    return lines;
}

class ServicesRunTest : public testkit::SceneTest {};

TEST_F(ServicesRunTest, ThreeLevelsPlayedWriteAStartAndACompletePerLevelInOrder) {
    apptest::TempFolder folder;
    RunnerOptions options = AutoplayOptions(RunnerOptions::bootScene, 3);
    options.analytics = folder.path() / "analytics.jsonl";
    const apptest::RunOutcome run = RunInProcess(options);
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.summary["levelsWon"], 3);
    EXPECT_EQ(run.summary["analyticsEvents"], 6);

    // Each level load makes the game scene anew: still one Start per level start, and the
    // Complete names the level just won.
    const std::vector<json> lines = ReadLines(*options.analytics);
    ASSERT_EQ(lines.size(), 6u);
    int scored = 0;
    long previousFrame = 0;
    for (int level = 0; level < 3; ++level) {
        const json& start = lines[2 * level];
        const json& complete = lines[2 * level + 1];
        const std::string name = "Level_" + std::to_string(level);
        EXPECT_EQ(start["status"], "Start");
        EXPECT_EQ(start["progression"], name);
        EXPECT_EQ(start["score"], 0);  // nothing scored yet in this load
        EXPECT_EQ(complete["status"], "Complete");
        EXPECT_EQ(complete["progression"], name);
        EXPECT_GE(complete["score"].get<int>(), 0);
        scored += complete["score"].get<int>();
        EXPECT_GT(start["frame"].get<long>(), previousFrame);
        EXPECT_GT(complete["frame"].get<long>(), start["frame"].get<long>());
        EXPECT_GT(complete["gameTime"].get<double>(), start["gameTime"].get<double>());
        previousFrame = complete["frame"].get<long>();
    }
    // The levels' scores went into the coin total, which began at none (coins still rising
    // when a level is won count for the total, not for the level's score).
    EXPECT_GT(scored, 0);
    EXPECT_LE(scored, run.summary["coins"].get<int>());
    EXPECT_EQ(run.summary["errors"], 0);
    EXPECT_EQ(run.summary["warnings"], 0);
}

TEST_F(ServicesRunTest, WithoutAnAnalyticsFileTheEventsAreOnlyCounted) {
    apptest::TempFolder folder;
    const RunnerOptions options = AutoplayOptions(RunnerOptions::bootScene, 1);
    const apptest::RunOutcome run = RunInProcess(options);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.summary["analyticsEvents"], 2);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(ServicesRunTest, AnAppLinkOfAnyKindLeavesTheGameAsItWas) {
    RunnerOptions options;
    options.headless = true;
    options.scene = RunnerOptions::bootScene;
    options.seed = 31;
    options.summary = true;
    options.frames = 200;  // through the boot, the sign-in and into the first level
    const apptest::RunOutcome plain = RunInProcess(options);
    ASSERT_EQ(plain.code, 0) << plain.err;
    for (const std::string link :
         {"moodgrid://open?request_ids=12,34", "https://fb.me/moodgrid?ref=ad", "not a link at all",
          "moodgrid://open?request_ids=1%00;$(touch /tmp/moodgrid-link)",
          "https://[broken?request_ids=1"}) {
        SCOPED_TRACE(link);
        testkit::ResetEverything();
        options.deepLink = link;
        const apptest::RunOutcome linked = RunInProcess(options);
        ASSERT_EQ(linked.code, 0) << linked.err;
        EXPECT_EQ(linked.summary, plain.summary);
        EXPECT_EQ(engine::LocalSocialService::Get().appLinkRequests(), 1);
    }
    EXPECT_FALSE(std::filesystem::exists("/tmp/moodgrid-link"));
}

}  // namespace
