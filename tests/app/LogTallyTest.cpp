// The window's count of warnings and errors, behind its on-screen counter and panel log.
#include "app/window/LogTally.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace {

// The lines logged on purpose stay out of the test output; writing to stderr is switched back on
// for the tests that follow.
class LogTallyTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::Silence(); }
    void TearDown() override { engine::Log::ToStderr(); }
};

TEST_F(LogTallyTest, CountsWarningsAndErrorsAndLabelsThem) {
    struct Case {
        int errors;
        int warnings;
        std::string label;
    };
    for (const Case& c : {Case{0, 0, ""}, Case{1, 0, "1 error"}, Case{0, 1, "1 warning"},
                          Case{2, 1, "2 errors, 1 warning"}, Case{1, 3, "1 error, 3 warnings"}}) {
        SCOPED_TRACE(c.label);
        // Made before anything is logged, because it counts from its construction on. A new one
        // for each case starts again from zero.
        LogTally tally;
        engine::Log::Info("information is not counted");
        for (int i = 0; i < c.errors; ++i)
            engine::Log::Error("error {}", i);
        for (int i = 0; i < c.warnings; ++i)
            engine::Log::Warning("warning {}", i);
        EXPECT_EQ(tally.errors(), static_cast<std::size_t>(c.errors));
        EXPECT_EQ(tally.warnings(), static_cast<std::size_t>(c.warnings));
        EXPECT_EQ(tally.Label(), c.label);
        EXPECT_EQ(tally.lines().size(), static_cast<std::size_t>(c.errors + c.warnings));
    }
}

TEST_F(LogTallyTest, KeepsTheLastLinesAndStopsListeningWhenGone) {
    {
        LogTally tally;
        for (std::size_t i = 0; i < LogTally::kept + 5; ++i)
            engine::Log::Warning("line {}", i);
        EXPECT_EQ(tally.warnings(), LogTally::kept + 5);
        ASSERT_EQ(tally.lines().size(), LogTally::kept);
        EXPECT_EQ(tally.lines().front().text, "line 5");
        EXPECT_EQ(tally.lines().back().text, "line " + std::to_string(LogTally::kept + 4));
    }
    // Nobody listens any more: writing must not reach the tally that is gone.
    engine::Log::Error("after the tally");
    // The error above was logged before this tally existed, so its count must be 0: tallies share
    // no total.
    LogTally fresh;
    EXPECT_EQ(fresh.errors(), 0u);
}

}  // namespace
