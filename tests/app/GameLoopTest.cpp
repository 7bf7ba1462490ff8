// The whole game played by the autoplayer through the built binary: it boots through the
// launch scene, wins level after level, sees the adverts of every second load and keeps
// progress and coins in the store across runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/Shell.h"
#include "tests/app/TempFolder.h"

namespace {

// The summary line an autoplayed run ends with.
nlohmann::json Autoplay(const std::filesystem::path& store, int levels) {
    const apptest::ShellOutcome run =
        apptest::RunShell(std::string("'") + MOODGRID_BIN + "' --headless --autoplay --levels " +
                          std::to_string(levels) + " --prefs '" + store.string() +
                          "' --seed 7 --summary 2>/dev/null");
    EXPECT_EQ(run.code, 0) << run.output;
    const std::size_t last = run.output.rfind('\n', run.output.size() - 2);
    return nlohmann::json::parse(run.output.substr(last == std::string::npos ? 0 : last + 1),
                                 nullptr, false);
}

TEST(GameLoopTest, EightLevelsInARowThenTheNinthInTheNextRun) {
    apptest::TempFolder folder;
    const std::filesystem::path store = folder.path() / "prefs.json";

    const nlohmann::json first = Autoplay(store, 8);
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["errors"], 0);
    EXPECT_EQ(first["levelsWon"], 8);
    EXPECT_EQ(first["currentLevel"], 8);
    // Seven continues, an advert on every second one; the boot load is not counted.
    EXPECT_EQ(first["adsShown"], 3);
    EXPECT_GT(first["coins"].get<int>(), 0);

    const nlohmann::json second = Autoplay(store, 1);
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["errors"], 0);
    EXPECT_EQ(second["levelsWon"], 1);
    EXPECT_EQ(second["currentLevel"], 9);
    EXPECT_GT(second["coins"].get<int>(), first["coins"].get<int>());
}

}  // namespace
