// Parsing of the moodgrid command line: every option, and every kind of mistake.
#include "app/runner/RunnerOptions.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Puts the options into one line of text, so a failed comparison prints both sides field by field.
// An empty optional prints as none, while scene and deepLink stand in quotes so that an empty one
// still shows as ''. A field added to RunnerOptions needs adding here too, or a mismatch in it
// will not be readable.
std::string Describe(const RunnerOptions& o) {
    std::ostringstream text;
    text << "action=" << static_cast<int>(o.action) << " headless=" << o.headless << " scene='"
         << o.scene << "' frames=" << o.frames
         << " seed=" << (o.seed ? std::to_string(*o.seed) : "none")
         << " prefs=" << (o.prefs ? o.prefs->string() : "none") << " screen=" << o.screenWidth
         << "x" << o.screenHeight << " summary=" << o.summary << " profile=" << o.profile
         << " record=" << (o.record ? o.record->string() : "none")
         << " replay=" << (o.replay ? o.replay->string() : "none") << " autoplay=" << o.autoplay
         << " levels=" << o.levels << " framesGiven=" << o.framesGiven
         << " assets=" << (o.assets ? o.assets->string() : "none") << " level=" << o.level
         << " settings=" << (o.settings ? o.settings->string() : "none")
         << " logFrames=" << o.logFrames
         << " dumpScene=" << (o.dumpScene ? o.dumpScene->string() : "none")
         << " analytics=" << (o.analytics ? o.analytics->string() : "none") << " deepLink='"
         << o.deepLink << "'"
         << " edit=" << o.edit;
    return text.str();
}

// Parses the arguments as main would receive them, with the program's name put at index 0. Unlike
// main's argv, this array has no null pointer after the last argument, so Parse has to stop at the
// count: for "--frames 3" that count is 3.
RunnerOptions::ParseResult ParseLine(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"moodgrid"};
    // The loop takes each argument by reference because argv keeps only the pointers. With a copy
    // per turn, each pointer would dangle as soon as the turn ended; as it is they stay valid for
    // as long as the caller's args do.
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return RunnerOptions::Parse(static_cast<int>(argv.size()), argv.data());
}

// A command line that must parse, with the program's name left out, and the changes it makes to a
// default RunnerOptions.
struct GoodLine {
    std::vector<std::string> args;
    std::function<void(RunnerOptions&)> expect;  // applied to the defaults
};

TEST(RunnerOptionsTest, GoodLinesGiveTheirOptions) {
    using Action = RunnerOptions::Action;
    const std::vector<GoodLine> lines = {
        {{}, [](RunnerOptions&) {}},
        {{"--headless", "--scene", "Sandbox"},
         [](RunnerOptions& o) {
             o.headless = true;
             o.scene = "Sandbox";
         }},
        {{"--headless", "--scene", "Level 3", "--frames", "10", "--seed", "42", "--prefs",
          "/tmp/p.json", "--screen", "720x1280", "--summary", "--profile"},
         [](RunnerOptions& o) {
             o.headless = true;
             o.scene = "Level 3";
             o.frames = 10;
             o.framesGiven = true;
             o.seed = 42;
             o.prefs = "/tmp/p.json";
             o.screenWidth = 720;
             o.screenHeight = 1280;
             o.summary = true;
             o.profile = true;
         }},
        {{"--scene=Sandbox", "--frames=0", "--seed=18446744073709551615", "--screen=1X2"},
         [](RunnerOptions& o) {
             o.scene = "Sandbox";
             o.frames = 0;
             o.framesGiven = true;
             o.seed = 18446744073709551615ull;
             o.screenWidth = 1;
             o.screenHeight = 2;
         }},
        {{"--frames", "2147483647"},
         [](RunnerOptions& o) {
             o.frames = 2147483647;
             o.framesGiven = true;
         }},
        {{"--headless", "--scene", "Sandbox", "--record", "/tmp/run.json"},
         [](RunnerOptions& o) {
             o.headless = true;
             o.scene = "Sandbox";
             o.record = "/tmp/run.json";
         }},
        // A replay plays the recording's own scene: headless needs no --scene with it.
        {{"--headless", "--replay=/tmp/run.json", "--summary"},
         [](RunnerOptions& o) {
             o.headless = true;
             o.replay = "/tmp/run.json";
             o.summary = true;
         }},
        {{"--replay", "run.json", "--frames", "3"},
         [](RunnerOptions& o) {
             o.replay = "run.json";
             o.frames = 3;
             o.framesGiven = true;
         }},
        // A generated crowd level takes the place of a scene.
        {{"--headless", "--crowd", "6,12,20", "--frames", "10"},
         [](RunnerOptions& o) {
             o.headless = true;
             o.crowd = std::array<int, 3>{6, 12, 20};
             o.frames = 10;
             o.framesGiven = true;
         }},
        // The autoplayer plays the game from its boot scene, for long enough to finish it.
        {{"--headless", "--autoplay", "--summary"},
         [](RunnerOptions& o) {
             o.headless = true;
             o.autoplay = true;
             o.scene = "Boot";
             o.frames = 100000;
             o.summary = true;
         }},
        {{"--headless", "--autoplay", "--levels=2", "--scene", "FixtureLevel", "--frames", "50"},
         [](RunnerOptions& o) {
             o.headless = true;
             o.autoplay = true;
             o.levels = 2;
             o.scene = "FixtureLevel";
             o.frames = 50;
             o.framesGiven = true;
         }},
        // A level by number boots the game, as a player reaches it.
        {{"--headless", "--level", "3", "--assets", "/tmp/a", "--settings=/tmp/s.json",
          "--log-frames", "--dump-scene", "/tmp/d.json"},
         [](RunnerOptions& o) {
             o.headless = true;
             o.level = 3;
             o.scene = "Boot";
             o.assets = "/tmp/a";
             o.settings = "/tmp/s.json";
             o.logFrames = true;
             o.dumpScene = "/tmp/d.json";
         }},
        // Editing: the scene is named by --edit and each frame is an editor update.
        {{"--headless", "--edit", "Level_1", "--frames", "3", "--summary"},
         [](RunnerOptions& o) {
             o.headless = true;
             o.edit = true;
             o.scene = "Level_1";
             o.frames = 3;
             o.framesGiven = true;
             o.summary = true;
         }},
        // Without --headless: the editor in the window, on a copy of the assets.
        {{"--edit", "Level_1", "--assets", "/tmp/copy"},
         [](RunnerOptions& o) {
             o.edit = true;
             o.scene = "Level_1";
             o.assets = "/tmp/copy";
         }},
        {{"--headless", "--scene", "Boot", "--analytics", "/tmp/a.jsonl", "--deep-link",
          "moodgrid://open?request_ids=1&x=2"},
         [](RunnerOptions& o) {
             o.headless = true;
             o.scene = "Boot";
             o.analytics = "/tmp/a.jsonl";
             o.deepLink = "moodgrid://open?request_ids=1&x=2";
         }},
        // Only the first "=" ends the option's name.
        {{"--deep-link=https://fb.me/a?request_ids=3"},
         [](RunnerOptions& o) { o.deepLink = "https://fb.me/a?request_ids=3"; }},
        {{"--list-scenes"}, [](RunnerOptions& o) { o.action = Action::ListScenes; }},
        {{"--headless", "--list-scenes"},
         [](RunnerOptions& o) {
             o.action = Action::ListScenes;
             o.headless = true;
         }},
        // Help wins, even over a mistake elsewhere on the line.
        {{"--frames", "x", "--help"}, [](RunnerOptions& o) { o.action = Action::Help; }},
        {{"-h"}, [](RunnerOptions& o) { o.action = Action::Help; }},
    };
    for (const GoodLine& line : lines) {
        std::string joined;
        for (const std::string& arg : line.args)
            joined += arg + " ";
        SCOPED_TRACE("moodgrid " + joined);
        RunnerOptions::ParseResult parsed = ParseLine(line.args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_TRUE(parsed.error.empty());
        RunnerOptions expected;
        line.expect(expected);
        EXPECT_EQ(Describe(*parsed.options), Describe(expected));
        EXPECT_TRUE(*parsed.options == expected);
    }
}

// A command line that must be refused, with a piece of the message expected for it.
struct BadLine {
    std::vector<std::string> args;
    std::string names;  // what the error must say
};

TEST(RunnerOptionsTest, BadLinesGiveOneLineNamingTheFault) {
    const std::vector<BadLine> lines = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"-x"}, "unexpected argument '-x'"},
        {{"Sandbox"}, "unexpected argument 'Sandbox'"},
        {{"--frames", "-3"}, "--frames expects a whole number of 0 or more, not '-3'"},
        {{"--frames", "x"}, "not 'x'"},
        {{"--frames", "+5"}, "not '+5'"},
        {{"--frames", "1.5"}, "not '1.5'"},
        {{"--frames", "2147483648"}, "not '2147483648'"},
        {{"--seed", "-1"}, "--seed expects a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed expects"},
        {{"--screen", "100"}, "--screen expects WIDTHxHEIGHT"},
        {{"--screen", "0x100"}, "not '0x100'"},
        {{"--screen", "100x-5"}, "not '100x-5'"},
        {{"--screen", "100x"}, "not '100x'"},
        {{"--screen", "x100"}, "not 'x100'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene", "--summary"}, "--scene needs a value"},
        {{"--prefs="}, "--prefs needs a value"},
        {{"--analytics"}, "--analytics needs a value"},
        {{"--deep-link="}, "--deep-link needs a value"},
        {{"--summary=yes"}, "--summary takes no value"},
        {{"--frames", "1", "--frames", "2"}, "--frames is given twice"},
        {{"--headless"}, "--headless needs --scene NAME"},
        {{"--headless", "--frames", "5"}, "--headless needs --scene NAME"},
        {{"--headless", "--record", "a.json"}, "--headless needs --scene NAME"},
        {{"--record"}, "--record needs a value"},
        {{"--replay", "--summary"}, "--replay needs a value"},
        {{"--replay", "a.json", "--replay", "b.json"}, "--replay is given twice"},
        {{"--record", "a.json", "--replay", "b.json"},
         "--record and --replay cannot be used together"},
        {{"--headless", "--autoplay", "--replay", "a.json"},
         "--autoplay and --replay cannot be used together"},
        {{"--headless", "--scene", "Sandbox", "--levels", "2"}, "--levels needs --autoplay"},
        {{"--autoplay", "--levels", "0"}, "--levels expects a whole number of 1 or more, not '0'"},
        {{"--autoplay", "--levels"}, "--levels needs a value"},
        {{"--autoplay=yes"}, "--autoplay takes no value"},
        {{"--headless", "--crowd", "6,12"}, "--crowd expects CHARACTERS,OBJECTS,POINTS"},
        {{"--headless", "--crowd", "6,12,0"}, "not '6,12,0'"},
        {{"--headless", "--crowd", "6,-1,20"}, "not '6,-1,20'"},
        {{"--headless", "--crowd", "6,12,20,1"}, "not '6,12,20,1'"},
        {{"--crowd", "6,12,20"}, "--crowd needs --headless"},
        {{"--headless", "--crowd", "6,12,20", "--scene", "Boot"},
         "--crowd and --scene cannot be used together"},
        {{"--headless", "--crowd", "6,12,20", "--record", "a.json"},
         "--crowd and --record cannot be used together"},
        {{"--headless", "--crowd", "6,12,20", "--edit", "Level_1"},
         "--crowd and --edit cannot be used together"},
        {{"--level", "0"}, "--level expects a level number of 1 or more, not '0'"},
        {{"--level", "two"}, "not 'two'"},
        {{"--level", "2", "--scene", "Level_2"}, "--level and --scene cannot be used together"},
        {{"--level", "2", "--replay", "a.json"}, "--level and --replay cannot be used together"},
        {{"--level", "2", "--prefs", "p.json"}, "--level plays from a temporary store"},
        {{"--headless", "--level", "2", "--edit", "Level_2"},
         "--level and --edit cannot be used together"},
        {{"--assets"}, "--assets needs a value"},
        {{"--log-frames=1"}, "--log-frames takes no value"},
        {{"--dump-scene", "--summary"}, "--dump-scene needs a value"},
        {{"--headless", "--edit"}, "--edit needs a value"},
        {{"--headless", "--edit", "Level_1", "--scene", "Level_2"},
         "--edit names the scene; --scene is not needed"},
        {{"--headless", "--edit", "Level_1", "--autoplay"},
         "--edit and --autoplay cannot be used together"},
        {{"--headless", "--edit", "Level_1", "--record", "a.json"},
         "--edit and --record cannot be used together"},
    };
    for (const BadLine& line : lines) {
        std::string joined;
        for (const std::string& arg : line.args)
            joined += arg + " ";
        SCOPED_TRACE("moodgrid " + joined);
        RunnerOptions::ParseResult parsed = ParseLine(line.args);
        EXPECT_FALSE(parsed.options);
        EXPECT_NE(parsed.error.find(line.names), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
        const std::string tail = "see moodgrid --help";
        EXPECT_TRUE(parsed.error.ends_with(tail)) << parsed.error;
    }
}

TEST(RunnerOptionsTest, UsageListsEveryOption) {
    const std::string usage = RunnerOptions::Usage();
    // Each entry is searched for together with its placeholder, and this keeps similar names
    // apart: "--level N" is not found inside "--levels N". A missing entry does not stop the loop,
    // so one run reports them all.
    for (const char* option :
         {"--headless", "--scene NAME", "--frames N", "--seed N", "--prefs PATH", "--screen WxH",
          "--record FILE", "--replay FILE", "--autoplay", "--levels N", "--summary", "--profile",
          "--list-scenes", "--help", "--level N", "--assets DIR", "--settings FILE", "--log-frames",
          "--dump-scene FILE"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
