// Sessions recorded with --record and played again with --replay: a replay ends where the
// recorded run ended, and a damaged recording is refused with a clear line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay/FrameInputSource.h"
#include "app/replay/Recording.h"
#include "app/runner/HeadlessRunner.h"
#include "app/runner/RunnerOptions.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/scenes/SceneManager.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/GameVariables.h"
#include "game/RegisterGame.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "tests/app/PersonAtWindow.h"
#include "tests/app/Shell.h"
#include "tests/app/TempFolder.h"
#include "tests/testkit/SceneTest.h"
#include "tests/testkit/ScriptedPointer.h"

using com::bramvik::tools::GridSystem::GridObject;
using nlohmann::json;

namespace {

// What a run of the fixture level ended in, read after its last frame.
struct EndState {
    std::vector<std::string> points;     // "object@point" of every grid object, sorted
    std::vector<std::string> satisfied;  // the satisfied characters, sorted
    // The whole preference store as it stands at the end, compared key for key, so a replay that
    // writes one key more or less than the recorded run fails.
    std::map<std::string, int> prefs;
};

// Reads whatever world is live at the moment of the call, through the engine's static lookups.
// RunLine hands it to the runner's before-quit hook instead of calling it after Run has returned.
EndState ReadEndState() {
    EndState state;
    for (GridObject* object : engine::Component::FindObjectsOfType<GridObject>()) {
        // An object that sits on no point has a null current point. It still gets an entry, such
        // as "Pizza@none", so losing its place shows up as a difference and not as a missing line.
        const auto* point = object->currentPoint().get();
        state.points.push_back(object->gameObject().name + "@" +
                               (point ? point->gameObject().name : std::string("none")));
    }
    for (CharacterBehaviour* character : engine::Component::FindObjectsOfType<CharacterBehaviour>())
        if (character->satisfied()) state.satisfied.push_back(character->gameObject().name);
    // Nothing here relies on the order in which objects are found: sorting both lists lets two
    // runs be compared with a plain ==.
    std::sort(state.points.begin(), state.points.end());
    std::sort(state.satisfied.begin(), state.satisfied.end());
    state.prefs = engine::Preferences::All();
    return state;
}

// What one in-process run left behind. When the arguments do not parse, code stays -1 and the rest
// stays empty, so a caller's check for code 0 stops the test.
struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
    EndState end;
};

// Runs `moodgrid ARGS...` headless in-process, reading the world after the last frame.
RunResult RunLine(std::vector<std::string> args, FrameInputSource* input = nullptr) {
    // argv[0] is the program name, as a real command line would have it. The other pointers borrow
    // from args, so args must not change until Run has returned.
    std::vector<const char*> argv{"moodgrid"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    RunnerOptions::ParseResult parsed =
        RunnerOptions::Parse(static_cast<int>(argv.size()), argv.data());
    RunResult result;
    // A bad command line is a mistake in the test itself: it is reported as a failure with the
    // parser's message, and no runner is started.
    if (!parsed.options) {
        ADD_FAILURE() << parsed.error;
        return result;
    }
    HeadlessRunner runner;
    // Set before Run. Without a source the pointer is null, which is how the replays and the
    // untouched runs are started.
    runner.SetInputSource(input);
    // The hook writes into result by reference. result is declared before the runner and so
    // outlives it, and the end state is already filled in when Run returns.
    runner.SetBeforeQuit([&result] { result.end = ReadEndState(); });
    std::ostringstream out, err;
    result.code = runner.Run(*parsed.options, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

json LastLine(const std::string& text) {
    return json::parse(apptest::LastLine(text), nullptr, false);
}

// The player drags the pizza from its table to the chef: pressed on frame 3, moved over 12
// frames, held 2, released.
class PizzaDrag : public FrameInputSource {
  public:
    // Also the index at which the recording test looks for the press, so WriteFrame's index and
    // the recording's frame list must both count from 0.
    static constexpr int pressFrame = 3;
    static constexpr int moveFrames = 12;

    // Plays the drag by frame index, with step counted from the press: index 3 presses, 4 to 15
    // move, 16 and 17 hold still, 18 releases. A run needs at least 19 frames to contain the drop.
    void WriteFrame(int index) override {
        const int step = index - pressFrame;
        if (step == 0) {
            // Projected on the press frame and not in a constructor, because the drag object is
            // built before RunLine has loaded the level whose camera places these points on the
            // screen.
            from_ = testkit::ScriptedPointer::ScreenOf({4, 0.4f, 2});
            to_ = testkit::ScriptedPointer::ScreenOf({-2, 0, 0});
            engine::Input::SetFrame(
                {.pointer = from_, .primaryHeld = true, .primaryWentDown = true});
        } else if (step > 0 && step <= moveFrames) {
            // Runs from 1/12 on the first move to 1 on the twelfth. Without the cast the integer
            // division would give 0 for steps 1 to 11, and the pointer would jump at the end.
            const float t = static_cast<float>(step) / moveFrames;
            engine::Input::SetFrame({.pointer = from_ + (to_ - from_) * t, .primaryHeld = true});
        } else if (step > moveFrames && step <= moveFrames + 2) {
            engine::Input::SetFrame({.pointer = to_, .primaryHeld = true});
        } else if (step == moveFrames + 3) {
            // The release happens at the chef's point, where the pointer has already rested for
            // two frames, so the drop does not depend on the last movement.
            engine::Input::SetFrame({.pointer = to_, .primaryWentUp = true});
        } else {
            // Indices 0 to 2 and 19 onwards bring no pointer event of their own, so no new pointer
            // position is written for them.
            engine::Input::ClearEdges();
        }
    }

  private:
    // Filled on the press frame and read by the later steps, so frames must be written in order
    // from the press on. Each recorded or direct run gets a drag object of its own.
    glm::vec2 from_{0.0f}, to_{0.0f};
};

// Adds nothing to the base fixture. The engine's world, time, input and preferences are reached
// through static calls, so a test that compares two in-process runs calls ResetEverything between
// them; otherwise the second would start from what the first left.
class ReplayTest : public testkit::SceneTest {};

// Records the scripted drag, checks what the recording holds, then replays it under a different
// seed and screen and expects the same points, characters, preferences and summary.
TEST_F(ReplayTest, RecordedDragReplaysToTheSameEnd) {
    apptest::TempFolder folder;
    // Starting values that the replay can only get from the recording, because it is given no
    // --prefs.
    const std::string stored = "{\"Coins\": 5, \"CurrentLevel\": 0}";
    const std::string prefs = folder.Write("prefs.json", stored).string();
    const std::string file = (folder.path() / "session.json").string();

    // With 40 frames, 21 follow the release at index 18, which leaves the game time to settle the
    // drop before the end state is read.
    PizzaDrag drag;
    const RunResult recorded =
        RunLine({"--headless", "--scene", "FixtureLevel", "--frames", "40", "--seed", "77",
                 "--prefs", prefs, "--screen", "720x1280", "--record", file, "--summary"},
                &drag);
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    // The drag did its work: the chef has his pizza, next to Frost who had the heater.
    EXPECT_NE(std::find(recorded.end.satisfied.begin(), recorded.end.satisfied.end(), "Chef"),
              recorded.end.satisfied.end());
    // Two empty lists would compare equal further down, so an empty world has to fail here.
    ASSERT_FALSE(recorded.end.points.empty());

    Recording::LoadResult loaded = Recording::Load(file);
    ASSERT_TRUE(loaded.recording) << loaded.error;
    EXPECT_EQ(loaded.recording->seed, 77u);
    EXPECT_EQ(loaded.recording->scene, "FixtureLevel");
    // The recording must hold the preferences as they were when the run began, not as it left
    // them: a replay has to start from the same values.
    EXPECT_EQ(loaded.recording->prefs,
              (std::map<std::string, int>{{"Coins", 5}, {"CurrentLevel", 0}}));
    // An assertion and not an expectation, because the next line indexes into the list.
    ASSERT_EQ(loaded.recording->frames.size(), 40u);
    const Recording::Frame& press = loaded.recording->frames[PizzaDrag::pressFrame];
    EXPECT_TRUE(press.input.primaryWentDown);
    EXPECT_EQ(press.screenWidth, 720);
    EXPECT_EQ(press.screenHeight, 1280);

    // The player's store is written only by the run that played on it.
    const std::string storeAfterRecording = folder.Read("prefs.json");
    // The store's text is kept before this reset and compared again at the end, which shows that
    // the replay did not write to the recorded player's file.
    testkit::ResetEverything();

    // Other values on the line give way to the recording's.
    const RunResult replayed = RunLine(
        {"--headless", "--replay", file, "--seed", "1", "--screen", "100x100", "--summary"});
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.end.points, recorded.end.points);
    EXPECT_EQ(replayed.end.satisfied, recorded.end.satisfied);
    EXPECT_EQ(replayed.end.prefs, recorded.end.prefs);
    const json summary = LastLine(replayed.out);
    ASSERT_TRUE(summary.is_object()) << replayed.out;
    // The whole summaries are compared, seed and screen included, so a replay that obeyed --seed 1
    // or --screen 100x100 would fail here.
    EXPECT_EQ(summary, LastLine(recorded.out));
    EXPECT_EQ(summary["frames"], 40);
    EXPECT_EQ(folder.Read("prefs.json"), storeAfterRecording);
}

// --frames N cuts a replay: it ends as the recorded run would have ended after N frames
// (before the drop, after it), and never runs past the recording's own end.
TEST_F(ReplayTest, FramesCutAReplayToTheRunOfThatLength) {
    apptest::TempFolder folder;
    const std::string file = (folder.path() / "session.json").string();
    constexpr int recordedFrames = 40;
    {
        // The recording is made in a block of its own: only the file is used afterwards, and each
        // cut below is measured against a fresh direct run.
        PizzaDrag drag;
        const RunResult recorded =
            RunLine({"--headless", "--scene", "FixtureLevel", "--frames",
                     std::to_string(recordedFrames), "--seed", "5", "--record", file},
                    &drag);
        ASSERT_EQ(recorded.code, 0) << recorded.err;
    }
    // One requested replay length and the number of frames it should really play. The two differ
    // only when more is asked for than was recorded.
    struct Cut {
        int frames;    // asked for
        int expected;  // played
    };
    // Length 10 stops at index 9, halfway through the moves (step 6 of 12), with the pizza still
    // held. Length 25 stops six frames after the release at index 18. Length 40 is the whole
    // session, and 100 must also end at 40.
    for (const Cut cut : {Cut{10, 10}, Cut{25, 25}, Cut{recordedFrames, recordedFrames},
                          Cut{100, recordedFrames}}) {
        SCOPED_TRACE("--frames " + std::to_string(cut.frames));
        testkit::ResetEverything();
        PizzaDrag drag;
        // The yardstick: the same drag played live, with the recording's seed, for exactly the
        // expected number of frames. It shows what a session of that length ends in, even in the
        // middle of a drag.
        const RunResult direct = RunLine({"--headless", "--scene", "FixtureLevel", "--frames",
                                          std::to_string(cut.expected), "--seed", "5", "--summary"},
                                         &drag);
        testkit::ResetEverything();
        const RunResult replayed = RunLine(
            {"--headless", "--replay", file, "--frames", std::to_string(cut.frames), "--summary"});
        ASSERT_EQ(replayed.code, 0) << replayed.err;
        EXPECT_EQ(replayed.end.points, direct.end.points);
        EXPECT_EQ(replayed.end.satisfied, direct.end.satisfied);
        const json summary = LastLine(replayed.out);
        EXPECT_EQ(summary["frames"], cut.expected);
        EXPECT_EQ(summary, LastLine(direct.out));
        // Asks the engine's own clock as well as the summary. The replay was the last run after a
        // reset, so the count is the replay's.
        EXPECT_EQ(engine::Time::frameCount(), cut.expected);
    }
}

// One damaged recording: label names it in a failure trace, text is written to disk as it stands,
// and says is searched for as a part of the error line.
struct DamagedFile {
    std::string label;
    std::string text;
    std::string says;  // what the error line must contain
};

TEST_F(ReplayTest, DamagedRecordingsAreRefusedWithAClearLineAndCodeTwo) {
    apptest::TempFolder folder;
    // A complete frame, touch included. It stands first in the touch case, so the error has to
    // name frames[1] and cannot simply blame the first frame.
    const std::string frame =
        R"({"delta":0.016,"screen":[720,1280],"input":{"pointer":[1,2],"held":false,)"
        R"("down":false,"up":false,"touches":[[0,1,2,0]]}})";
    // An opening without its closing brace. Each case that uses it adds its own fields and closes
    // the object, so only the part under test is damaged.
    const std::string head = R"({"format":"moodgrid-recording","version":1,)";
    const std::vector<DamagedFile> files = {
        {"not json", "{\"format\": \"moodgrid-recording\",\n  \"version\": 1,,}",
         "is not valid JSON: line 2, column 16"},
        {"number out of range", head + R"("seed":1e309,"scene":"FixtureLevel"})",
         "the number 1e309 is out of range"},
        {"nested past the limit",
         head + R"("seed":)" + std::string(5000, '[') + std::string(5000, ']') + "}",
         "nested deeper than 128 levels"},
        {"delta out of a float's range",
         head + R"("seed":1,"scene":"FixtureLevel","prefs":{},"frames":[{"delta":1e300}]})",
         "the field 'frames[0].delta' is not a number in range"},
        {"another format", R"({"format":"savegame","version":1})", "is not a moodgrid recording"},
        {"a list", "[1, 2]", "is not a moodgrid recording"},
        {"another version",
         R"({"format":"moodgrid-recording","version":2,"seed":1,"scene":"FixtureLevel"})",
         "was recorded by version 2; this build reads version 1"},
        {"no seed", head + R"("scene":"FixtureLevel","prefs":{},"frames":[]})",
         "the field 'seed' is missing"},
        {"mistyped scene", head + R"("seed":1,"scene":3,"prefs":{},"frames":[]})",
         "the field 'scene' is not a name"},
        {"mistyped store",
         head + R"("seed":1,"scene":"FixtureLevel","prefs":{"Coins":"x"},)" + R"("frames":[]})",
         "the field 'prefs.Coins' is not a whole number"},
        {"touch without phase",
         head + R"("seed":1,"scene":"FixtureLevel","prefs":{},"frames":[)" + frame + "," +
             R"({"delta":0.016,"screen":[720,1280],"input":{"pointer":[1,2],"held":false,)" +
             R"("down":false,"up":false,"touches":[[0,1,2]]}}]})",
         "the field 'frames[1].input.touches[0]' is not a list [id, x, y, phase]"},
        {"frame without delta",
         head + R"("seed":1,"scene":"FixtureLevel","prefs":{},"frames":[{"screen":[1,1]}]})",
         "the field 'frames[0].delta' is missing"},
    };
    for (const DamagedFile& damaged : files) {
        SCOPED_TRACE(damaged.label);
        // Each refusal is tried from a clean engine, so one case cannot pass or fail because of
        // the case before it.
        testkit::ResetEverything();
        const std::string file = folder.Write("damaged.json", damaged.text).string();
        const RunResult run = RunLine({"--headless", "--replay", file, "--summary"});
        EXPECT_EQ(run.code, 2);
        // A refused replay prints no summary although --summary was given: a script reading
        // standard output gets nothing, and the reason goes to standard error.
        EXPECT_EQ(run.out, "");
        // Searching backwards from position 0 can only match at position 0, so this is a "starts
        // with" check: the line must open with the program's name and the file's path.
        EXPECT_EQ(run.err.rfind("moodgrid: " + file, 0), 0u) << run.err;
        EXPECT_NE(run.err.find(damaged.says), std::string::npos) << run.err;
        // Exactly one newline means exactly one line, however deep in the file the damage lies.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // A file that is not there at all.
    const RunResult missing =
        RunLine({"--headless", "--replay", (folder.path() / "none.json").string()});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("cannot read the recording"), std::string::npos) << missing.err;
    // A FIFO in its place is refused at once, never waited on.
    const std::filesystem::path fifo = folder.path() / "fifo.json";
    // Opening a FIFO for reading normally blocks until somebody opens it for writing. Nobody does
    // here, so a loader that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const RunResult special = RunLine({"--headless", "--replay", fifo.string()});
    EXPECT_EQ(special.code, 2);
    EXPECT_NE(special.err.find("it is a FIFO"), std::string::npos) << special.err;
}

// The fields of a summary that say how a run ended, the same whichever front end played it.
constexpr const char* kEndFields[] = {
    "scene", "frames", "seed", "screen", "state", "occupiedPoints", "satisfiedCharacters", "prefs"};

// The shell's "command -v" exits with 0 only when it finds the program. Tests that need a display
// skip themselves when this is false.
bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

TEST_F(ReplayTest, WindowSessionReplaysHeadlessToTheSameEnd) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    apptest::TempFolder folder;
    const std::string prefs = folder.Write("prefs.json", "{\"Coins\": 2}").string();
    const std::string file = (folder.path() / "window.json").string();
    const auto [code, output] =
        apptest::RunShell("xvfb-run -a -s '-screen 0 1080x1920x24' '" + std::string(MOODGRID_BIN) +
                          "' --scene FixtureLevel --frames 30 --seed 5 --summary --prefs '" +
                          prefs + "' --record '" + file + "' 2>&1");
    ASSERT_EQ(code, 0) << output;
    const json window = LastLine(output);
    ASSERT_TRUE(window.is_object()) << output;

    Recording::LoadResult loaded = Recording::Load(file);
    ASSERT_TRUE(loaded.recording) << loaded.error;
    ASSERT_EQ(loaded.recording->frames.size(), 30u);
    EXPECT_EQ(loaded.recording->prefs, (std::map<std::string, int>{{"Coins", 2}}));
    // The screen the game saw was the window's drawing surface.
    EXPECT_EQ(loaded.recording->frames.front().screenWidth, window["screen"]["width"]);

    const RunResult replayed = RunLine({"--headless", "--replay", file, "--summary"});
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    const json summary = LastLine(replayed.out);
    ASSERT_TRUE(summary.is_object()) << replayed.out;
    for (const char* field : kEndFields)
        EXPECT_EQ(summary[field], window[field]) << field;
    // Nothing was touched in the window: the level stands as it was laid out.
    EXPECT_EQ(replayed.end.satisfied, std::vector<std::string>{"Frost"});
}

// A person at the window, on a display the size of a phone's screen standing up. A window
// left alone stops after 30 seconds.
const apptest::PersonAtWindow kPerson("1080x1920");
constexpr int kPersonFrames = 1800;

// The window's own coordinates (from its top left) of a point of the fixture level, as the
// level's camera shows it on the window's default 540 x 960 drawing surface.
std::string WindowPixelOf(glm::vec3 world) {
    // ScreenOf counts y from the bottom and window pixels count from the top, hence 960 - y: a
    // screen y of 240 becomes pixel 720. The script reads whole numbers, so fractions are cut off.
    // The level must be loaded and the screen set to 540 x 960 before this is called.
    const glm::vec2 screen = testkit::ScriptedPointer::ScreenOf(world);
    return std::to_string(static_cast<int>(screen.x)) + " " +
           std::to_string(static_cast<int>(960.0f - screen.y));
}

// The pizza drag of PizzaDrag, by the person's hand: press on the pizza, a short wait, a
// dozen moves to the chef, a pause, release.
std::string PizzaDragActs() {
    // Loads the level in the test's own process only to work out where its points fall in the
    // window; the result is the command text for the person's script.
    RegisterGame();
    if (GameVariables* settings = GameVariables::Default()) settings->fromLoader = false;
    // Must match the 960 used in WindowPixelOf and the window's default size, or the person would
    // press beside the pizza.
    engine::Screen::SetSize(540, 960);
    engine::SceneManager::LoadNow("FixtureLevel", engine::LoadSceneMode::Single);
    engine::World::Get().Frame(engine::Time::headlessStep);
    const glm::vec3 from{4, 0.4f, 2}, to{-2, 0, 0};
    std::string acts = "move " + WindowPixelOf(from) + " sleep 0.2 down sleep 0.3";
    // The steps are spaced evenly in the level and then projected, whereas PizzaDrag spaces them
    // on the screen; both go from the same start to the same chef. Twelve steps of 0.05 seconds
    // make 0.6 seconds, so the moves spread over many window frames.
    for (int step = 1; step <= 12; ++step)
        acts += " move " + WindowPixelOf(from + (to - from) * (step / 12.0f)) + " sleep 0.05";
    // The wait after the release gives the window time to run frames that handle the drop before
    // the quit command that follows.
    acts += " sleep 0.3 up sleep 0.3";
    // Clears the level loaded for the projection, so the caller's later in-process runs do not
    // start on top of it.
    testkit::ResetEverything();
    return acts;
}

// The occupied points of the fixture level as it is laid out, before anyone touches it.
json LaidOutPoints() {
    // No input source and two frames only: the result is the layout itself, which the drag tests
    // compare against to prove that something moved.
    const RunResult untouched = RunLine(
        {"--headless", "--scene", "FixtureLevel", "--frames", "2", "--seed", "5", "--summary"});
    testkit::ResetEverything();
    const json points = LastLine(untouched.out)["occupiedPoints"];
    EXPECT_TRUE(points.is_object() && !points.empty()) << untouched.out << untouched.err;
    return points;
}

// Whether the summary lists the chef among the satisfied characters. A value that is not a list
// counts as no.
bool HasChef(const json& summary) {
    const json& satisfied = summary["satisfiedCharacters"];
    return satisfied.is_array() &&
           std::find(satisfied.begin(), satisfied.end(), "Chef") != satisfied.end();
}

TEST_F(ReplayTest, DragInTheWindowReplaysHeadlessToTheSameEnd) {
    if (!apptest::PersonAtWindow::Available())
        GTEST_SKIP() << "xvfb-run or python3 is not installed";
    const json laidOut = LaidOutPoints();
    const std::string acts = PizzaDragActs();
    apptest::TempFolder folder;
    const std::string prefs = folder.Write("prefs.json", "{\"Coins\": 2}").string();
    const std::string file = (folder.path() / "drag.json").string();
    const apptest::PersonAtWindow::Outcome window = kPerson.Run(
        folder,
        "--scene FixtureLevel --seed 5 --summary --prefs '" + prefs + "' --record '" + file + "'",
        "wait " + acts + " key Escape", kPersonFrames);
    if (window.personCode == 77) GTEST_SKIP() << "no X libraries for the person's script";
    ASSERT_EQ(window.personCode, 0) << window.output;
    ASSERT_EQ(window.code, 0) << window.output;
    const json windowSummary = LastLine(window.output);
    ASSERT_TRUE(windowSummary.is_object()) << window.output;
    // The drag moved things in the window: the chef has his pizza.
    EXPECT_NE(windowSummary["occupiedPoints"], laidOut) << window.output;
    EXPECT_TRUE(HasChef(windowSummary)) << window.output;

    const RunResult replayed = RunLine({"--headless", "--replay", file, "--summary"});
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    const json summary = LastLine(replayed.out);
    ASSERT_TRUE(summary.is_object()) << replayed.out;
    for (const char* field : kEndFields)
        EXPECT_EQ(summary[field], windowSummary[field]) << field;
}

TEST_F(ReplayTest, HeadlessDragReplaysInTheWindowToTheSameEnd) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const json laidOut = LaidOutPoints();
    apptest::TempFolder folder;
    const std::string prefs = folder.Write("prefs.json", "{\"Coins\": 4}").string();
    const std::string file = (folder.path() / "headless.json").string();
    PizzaDrag drag;
    const RunResult recorded =
        RunLine({"--headless", "--scene", "FixtureLevel", "--frames", "40", "--seed", "9",
                 "--prefs", prefs, "--record", file, "--summary"},
                &drag);
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    const json headless = LastLine(recorded.out);
    ASSERT_TRUE(headless.is_object()) << recorded.out;
    // The drag moved things: a replay that loses it cannot end the same.
    EXPECT_NE(headless["occupiedPoints"], laidOut);

    const auto [code, output] =
        apptest::RunShell("xvfb-run -a -s '-screen 0 1080x1920x24' '" + std::string(MOODGRID_BIN) +
                          "' --replay '" + file + "' --summary 2>&1");
    ASSERT_EQ(code, 0) << output;
    const json window = LastLine(output);
    ASSERT_TRUE(window.is_object()) << output;
    EXPECT_EQ(window["window"], true);
    for (const char* field : kEndFields)
        EXPECT_EQ(window[field], headless[field]) << field;
}

// The number in the window's log line "the game pauses at frame N" (or "resumes"); -1 when
// there is none.
int FrameOfLine(const std::string& output, const std::string& what) {
    // Finds the first such line only. For "the game pauses at frame 31" the text after the mark
    // starts with 31, and stoi stops at the first character that is not a digit.
    const std::string mark = "the game " + what + " at frame ";
    const std::size_t at = output.find(mark);
    return at == std::string::npos ? -1 : std::stoi(output.substr(at + mark.size()));
}

TEST_F(ReplayTest, MinimisedWindowRecordsNoFramesAndItsSessionStillReplays) {
    if (!apptest::PersonAtWindow::Available())
        GTEST_SKIP() << "xvfb-run or python3 is not installed";
    const std::string acts = PizzaDragActs();
    apptest::TempFolder folder;
    const std::string file = (folder.path() / "minimised.json").string();
    const apptest::PersonAtWindow::Outcome window = kPerson.Run(
        folder,
        "--scene FixtureLevel --seed 3 --summary --record '" + file + "' --prefs '" +
            (folder.path() / "prefs.json").string() + "'",
        "wait sleep 0.2 hide sleep 1 show sleep 0.2 " + acts + " key Escape", kPersonFrames);
    if (window.personCode == 77) GTEST_SKIP() << "no X libraries for the person's script";
    ASSERT_EQ(window.personCode, 0) << window.output;
    ASSERT_EQ(window.code, 0) << window.output;
    const json windowSummary = LastLine(window.output);
    ASSERT_TRUE(windowSummary.is_object()) << window.output;

    // A second of absence, and not one frame ran in it.
    const int paused = FrameOfLine(window.output, "pauses");
    ASSERT_GT(paused, 0) << window.output;
    EXPECT_EQ(FrameOfLine(window.output, "resumes"), paused) << window.output;
    Recording::LoadResult loaded = Recording::Load(file);
    ASSERT_TRUE(loaded.recording) << loaded.error;
    ASSERT_GT(loaded.recording->frames.size(), static_cast<std::size_t>(paused));
    // The first frame back is one display interval long, not the whole absence.
    EXPECT_LT(loaded.recording->frames[static_cast<std::size_t>(paused)].delta, 0.05f);

    // The drag after the restore was taken, and the session replays to the same end.
    EXPECT_TRUE(HasChef(windowSummary)) << window.output;
    const RunResult replayed = RunLine({"--headless", "--replay", file, "--summary"});
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    const json summary = LastLine(replayed.out);
    for (const char* field : kEndFields)
        EXPECT_EQ(summary[field], windowSummary[field]) << field;
}

}  // namespace
