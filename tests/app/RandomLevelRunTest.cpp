// The random level through the built binary: the game goes on past the authored levels,
// and a seed sets the random level up the same way every time.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tests/app/Shell.h"
#include "tests/app/TempFolder.h"

namespace {

nlohmann::json Summary(const std::string& args) {
    const apptest::ShellOutcome run =
        apptest::RunShell(std::string("'") + MOODGRID_BIN + "' " + args + " 2>/dev/null");
    EXPECT_EQ(run.code, 0) << args;
    const std::size_t last = run.output.rfind('\n', run.output.size() - 2);
    return nlohmann::json::parse(
        last == std::string::npos ? run.output : run.output.substr(last + 1), nullptr, false);
}

TEST(RandomLevelRunTest, AutoplayWinsTheAuthoredLevelsAndFourRandomOnes) {
    const nlohmann::json summary = Summary("--headless --autoplay --levels 14 --summary");
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["levelsWon"], 14);
    EXPECT_EQ(summary["currentLevel"], 14);
    EXPECT_EQ(summary["errors"], 0);
}

// Where everything stands once the random level (the eleventh) has settled under the home
// screen, booted with the given seed.
nlohmann::json SettledPlaces(int seed) {
    apptest::TempFolder folder;
    const auto store = folder.path() / "prefs.json";
    std::ofstream(store) << "{\"CurrentLevel\": 10}";
    const nlohmann::json summary =
        Summary("--headless --scene Boot --frames 300 --summary --seed " + std::to_string(seed) +
                " --prefs '" + store.string() + "'");
    EXPECT_EQ(summary["errors"], 0);
    return summary["occupiedPoints"];
}

TEST(RandomLevelRunTest, OneSeedSetsTheLevelUpTheSameWayAndOthersDiffer) {
    const nlohmann::json first = SettledPlaces(5);
    ASSERT_TRUE(first.is_object() && !first.empty());
    EXPECT_EQ(SettledPlaces(5), first);
    std::set<std::string> setUps{first.dump()};
    bool moved = false;
    for (int seed = 6; seed <= 9; ++seed) {
        const nlohmann::json other = SettledPlaces(seed);
        setUps.insert(other.dump());
        // Each layout's pizza is authored on the first point of its objects' grid.
        for (const auto& [point, item] : other.items())
            if (item.get<std::string>().ends_with("/Pizza") &&
                !point.ends_with("Objects grid/Point 0"))
                moved = true;
    }
    EXPECT_EQ(setUps.size(), 5u);
    EXPECT_TRUE(moved);
}

}  // namespace
