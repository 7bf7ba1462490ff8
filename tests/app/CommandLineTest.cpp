// The whole command line run in-process: what goes to stdout and stderr, and the exit code.
#include "app/runner/CommandLine.h"
#include "engine/data/BuildList.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/testkit/SceneTest.h"

namespace {

// What one command line left behind: the exit code and the full text of each stream.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Main expects the program's name in the first place, as a process gets it, so it is put in front
// here. The arguments are taken by value, which keeps that insertion away from the caller.
Outcome RunLine(std::vector<const char*> args) {
    args.insert(args.begin(), "moodgrid");
    std::ostringstream out, err;
    const int code = CommandLine::Main(static_cast<int>(args.size()), args.data(), out, err);
    return {code, out.str(), err.str()};
}

class CommandLineTest : public testkit::SceneTest {};

TEST_F(CommandLineTest, WithoutHeadlessSaysThereIsNoWindowAndPlaysSandbox) {
    Outcome run = RunLine({"--frames", "3", "--seed", "9", "--summary"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "moodgrid: this front end has no window; running headless instead\n");
    // Parsing all of stdout also proves that nothing but the summary went there, since stray text
    // would make it throw.
    nlohmann::json summary = nlohmann::json::parse(run.out);
    EXPECT_EQ(summary["scene"], "Sandbox");
    EXPECT_EQ(summary["frames"], 3);
    EXPECT_EQ(summary["seed"], 9);
    EXPECT_EQ(engine::Time::frameCount(), 3);
}

TEST_F(CommandLineTest, HelpAndListScenesPrintToStdout) {
    Outcome help = RunLine({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.err, "");
    // One option stands for the whole help text, so its wording can change without breaking the
    // test.
    EXPECT_NE(help.out.find("--screen WxH"), std::string::npos);

    Outcome list = RunLine({"--list-scenes"});
    EXPECT_EQ(list.code, 0);
    std::string expected;  // the shipped build list, one name a line
    for (const std::string& name : engine::BuildList::Names())
        expected += name + "\n";
    EXPECT_EQ(list.out, expected);
    // Guards the comparison above, which an empty build list would pass by matching nothing with
    // nothing.
    EXPECT_NE(expected.find("Sandbox\n"), std::string::npos);
    EXPECT_EQ(list.err, "");
}

// The other options are well formed, so the message can only come from the value 'x'.
TEST_F(CommandLineTest, BadOptionIsOneUsageLineAndExitCodeTwo) {
    Outcome run = RunLine({"--headless", "--scene", "Sandbox", "--frames", "x"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "moodgrid: --frames expects a whole number of 0 or more, not 'x'; see moodgrid "
              "--help\n");
    // No frame was stepped, so the line was refused before any play began.
    EXPECT_EQ(engine::Time::frameCount(), 0);
}

}  // namespace
