// The built moodgrid binary, run as a separate process: exit codes and its summary line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/Shell.h"

namespace {

using Outcome = apptest::ShellOutcome;

// Runs the binary through the shell; `tail` is appended as is (e.g. "2>&1").
Outcome RunBinary(const std::string& args, const std::string& tail) {
    // The single quotes keep a binary path with spaces as one shell word, while `args` and `tail`
    // stay unquoted so that the shell splits options and applies redirections.
    return apptest::RunShell(std::string("'") + MOODGRID_BIN + "' " + args + " " + tail);
}

// A closing newline adds no empty last line: "a\nb\n" gives two entries, "a\n\nb" three, and empty
// text none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST(MoodgridBinaryTest, ExitCodesOfARunAnUnknownSceneAndABadOption) {
    Outcome run =
        RunBinary("--headless --scene Sandbox --frames 30 --seed 5 --summary", "2>/dev/null");
    EXPECT_EQ(run.code, 0);
    std::vector<std::string> lines = Lines(run.output);
    // Must stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    // With exceptions off, malformed JSON yields a discarded value, which the is_object() check
    // turns into a failure showing the output.
    nlohmann::json summary = nlohmann::json::parse(lines.back(), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << run.output;
    EXPECT_EQ(summary["frames"], 30);
    EXPECT_EQ(summary["seed"], 5);
    EXPECT_EQ(summary["state"], "loading");
    EXPECT_EQ(summary["errors"], 0);

    // Redirection order matters: stderr takes over the captured stdout first, then stdout is
    // dropped; reversed, both would be lost.
    Outcome unknown = RunBinary("--headless --scene NoSuchScene --summary", "2>&1 >/dev/null");
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.output.find("'NoSuchScene'"), std::string::npos) << unknown.output;

    Outcome bad = RunBinary("--headless --scene Sandbox --frames -3", "2>&1 >/dev/null");
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(Lines(bad.output).size(), 1u) << bad.output;
    EXPECT_NE(bad.output.find("see moodgrid --help"), std::string::npos) << bad.output;
}

}  // namespace
