// In-process runs of the headless runner, on the shipped Sandbox scene and on small asset
// folders made by the tests.
#include "app/runner/HeadlessRunner.h"
#include "engine/data/BuildList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay/FrameInputSource.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "game/GameLogic/GameVariables.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "game/Utils/GameStatesManager.h"
#include "tests/app/TempFolder.h"
#include "tests/testkit/SceneTest.h"

using com::bramvik::template_::GameStatesManager;
using nlohmann::json;

namespace {

// Logs a warning when disabled and an error when destroyed, and notes both, so a test
// sees the quit tear-down run and counted. Moves itself to the persistent scene if asked.
class QuitProbe : public engine::Component {
  public:
    // Shared by the probes of a run, so the order across objects shows in one list. It outlives
    // the probes, which are gone when the test reads it, and keeps its entries until a fixture
    // clears it.
    static inline std::vector<std::string> calls;
    std::string label;
    bool persistent = false;

    // Tests a field from the scene file, so the field has to be filled in before the component
    // wakes.
    void Awake() override {
        if (persistent) engine::World::Get().DontDestroyOnLoad(gameObject());
    }
    void OnDisable() override {
        calls.push_back(label + ".OnDisable");
        engine::Log::Warning("{} disabled", label);
    }
    void OnDestroy() override {
        calls.push_back(label + ".OnDestroy");
        engine::Log::Error("{} destroyed", label);
    }
};

// The code stays -1 until a run has returned, a value none of the tests here expects.
struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

// The options name no store, so a test that needs one sets `prefs` itself. The fixed seed lets a
// test compare the runner's draws and its reported seed with known values.
RunnerOptions Options(const std::string& scene, int frames) {
    RunnerOptions options;
    options.headless = true;
    options.scene = scene;
    options.frames = frames;
    options.seed = 1234;
    options.summary = true;
    return options;
}

// Makes a new runner for each call and hands it string streams, so the output can be compared as
// text. The input source is passed by pointer and stays the caller's; it has to live until the run
// returns.
RunResult RunWith(const RunnerOptions& options, FrameInputSource* input = nullptr) {
    HeadlessRunner runner;
    runner.SetInputSource(input);
    std::ostringstream out, err;
    RunResult result;
    result.code = runner.Run(options, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// The summary: the last line of stdout, which must be one JSON object.
json Summary(const std::string& out) {
    // Drops the final line break first, or the search from the end would find that one and leave
    // an empty last line. Text such as "a\n{}\n" becomes "a\n{}", and what follows the remaining
    // break is parsed. Parsing does not throw: bad JSON gives a discarded value, which fails the
    // object check and prints the line.
    std::string text = out;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const std::size_t lastBreak = text.rfind('\n');
    const std::string last = lastBreak == std::string::npos ? text : text.substr(lastBreak + 1);
    json summary = json::parse(last, nullptr, false);
    EXPECT_TRUE(summary.is_object()) << "last line: " << last;
    return summary;
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class HeadlessRunnerTest : public testkit::SceneTest {};

TEST_F(HeadlessRunnerTest, SandboxRunReportsItsFramesSeedStateAndAnEmptyStore) {
    RunResult run = RunWith(Options("Sandbox", 10));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    json summary = Summary(run.out);
    EXPECT_EQ(summary["frames"], 10);
    EXPECT_EQ(summary["seed"], 1234);
    EXPECT_EQ(summary["state"], "loading");
    EXPECT_EQ(summary["errors"], 0);
    EXPECT_EQ(summary["warnings"], 0);
    EXPECT_EQ(summary["prefs"], json::object());
    EXPECT_EQ(summary["scene"], "Sandbox");
    // Nothing stored, nothing played: the game's counts read 0.
    EXPECT_EQ(summary["coins"], 0);
    // These counts must be present as numbers: a missing key would read as null, which is not
    // equal to 0.
    EXPECT_EQ(summary["currentLevel"], 0);
    EXPECT_EQ(summary["levelsWon"], 0);
    EXPECT_EQ(summary["adsShown"], 0);
    EXPECT_FALSE(summary.contains("frameMicros"));

    // The frames really ran, and the run ended as a quit: nothing left loaded, no store open.
    EXPECT_EQ(engine::Time::frameCount(), 10);
    // The world is global, so what a run left behind can still be inspected here, after its runner
    // has been destroyed.
    EXPECT_TRUE(engine::World::Get().scenes().empty());
    EXPECT_EQ(GameStatesManager::instance.get().get(), nullptr);
    EXPECT_TRUE(engine::Preferences::Path().empty());
    EXPECT_TRUE(engine::Log::CapturedContains("seed 1234", engine::LogLevel::Info));
}

// The frame count is what tells a silent run from one that never started.
TEST_F(HeadlessRunnerTest, WithoutSummaryNothingIsPrinted) {
    RunnerOptions options = Options("Sandbox", 3);
    options.summary = false;
    RunResult run = RunWith(options);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(engine::Time::frameCount(), 3);
}

// The same stored value must come out twice: once in the raw dump of the store under its own key,
// and once as the game's coin count.
TEST_F(HeadlessRunnerTest, NamedStoreIsUsedAndReported) {
    apptest::TempFolder folder;
    const std::string stored = "{\"Coins\": 7}";
    RunnerOptions options = Options("Sandbox", 5);
    options.prefs = folder.Write("prefs.json", stored);
    RunResult run = RunWith(options);
    ASSERT_EQ(run.code, 0) << run.err;
    json summary = Summary(run.out);
    EXPECT_EQ(summary["prefs"], json({{"Coins", 7}}));
    EXPECT_EQ(summary["coins"], 7);
    EXPECT_EQ(summary["errors"], 0);
    EXPECT_EQ(folder.Read("prefs.json"), stored);  // a run that changes nothing writes nothing
}

// A regular file stands where a folder is needed, so opening the store fails whatever the user's
// file permissions are. The run must stop before its first frame and name the path in its message.
TEST_F(HeadlessRunnerTest, StoreThatCannotBeOpenedStopsTheRunWithCodeOne) {
    apptest::TempFolder folder;
    folder.Write("taken", "a file where the store's folder should be");
    RunnerOptions options = Options("Sandbox", 5);
    options.prefs = folder.path() / "taken" / "prefs.json";
    RunResult run = RunWith(options);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("taken/prefs.json"), std::string::npos) << run.err;
    EXPECT_EQ(engine::Time::frameCount(), 0);
}

// A wrong scene name gives code 2, apart from the 1 of a store that fails to open. The store is
// named here although it does not exist yet, so that its absence afterwards shows the scene was
// checked before a store was written.
TEST_F(HeadlessRunnerTest, SceneOutsideTheBuildListIsRefusedBeforeAnythingRuns) {
    apptest::TempFolder folder;
    RunnerOptions options = Options("Atlantis", 10);
    options.prefs = folder.path() / "prefs.json";
    RunResult run = RunWith(options);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("'Atlantis'"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("moodgrid --list-scenes"), std::string::npos) << run.err;
    // One line break means the message is a single line, with the hint about listing the scenes on
    // it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "prefs.json"));
}

TEST_F(HeadlessRunnerTest, ProfileAddsFrameTimesAndPeakMemory) {
    RunnerOptions options = Options("Sandbox", 20);
    options.profile = true;
    RunResult run = RunWith(options);
    ASSERT_EQ(run.code, 0) << run.err;
    json summary = Summary(run.out);
    EXPECT_EQ(summary["frames"], 20);
    ASSERT_TRUE(summary["frameMicros"].is_object());
    const json& micros = summary["frameMicros"];
    // These checks are fatal because reading a number out of another JSON type throws.
    ASSERT_TRUE(micros["median"].is_number() && micros["p95"].is_number() &&
                micros["max"].is_number());
    // Real timings differ from machine to machine, so only their order is checked, which holds for
    // any set of samples.
    EXPECT_GE(micros["median"].get<double>(), 0);
    EXPECT_LE(micros["median"].get<double>(), micros["p95"].get<double>());
    EXPECT_LE(micros["p95"].get<double>(), micros["max"].get<double>());
    ASSERT_TRUE(summary["peakRssKb"].is_number_integer());
    EXPECT_GT(summary["peakRssKb"].get<long>(), 0);
}

// Starts from default options with just the action changed: listing needs neither a scene nor a
// frame count.
TEST_F(HeadlessRunnerTest, ListScenesPrintsTheBuildList) {
    RunnerOptions options;
    options.action = RunnerOptions::Action::ListScenes;
    RunResult run = RunWith(options);
    EXPECT_EQ(run.code, 0);
    std::string expected;  // the shipped build list, one name a line
    // Built from the same list the runner prints, so a new scene needs no change here. The check
    // for Sandbox below keeps an empty list from passing.
    for (const std::string& name : engine::BuildList::Names())
        expected += name + "\n";
    EXPECT_EQ(run.out, expected);
    EXPECT_NE(expected.find("Sandbox\n"), std::string::npos);
}

// Notes, as each frame is about to be stepped, what the runner has written and a draw of
// the generator; then spoils the screen size, which the runner must write again.
class RecordingSource : public FrameInputSource {
  public:
    struct Seen {
        int index;
        std::int64_t framesBefore;
        int width, height;
        int draw;  // from the shared generator
    };
    std::vector<Seen> seen;
    void WriteFrame(int index) override {
        // The draw takes a value from the generator that the game shares, so recording moves the
        // game's own random sequence on by one each frame. The frame count is read before the
        // step, so it equals the index when the order is right.
        seen.push_back({index, engine::Time::frameCount(), engine::Screen::width(),
                        engine::Screen::height(), engine::Random::Range(0, 1 << 30)});
        engine::Screen::SetSize(1, 1);
    }
};

TEST_F(HeadlessRunnerTest, InputSourceWritesEachFrameAfterTheScreenSizeBeforeTheStep) {
    // Works out the first value that seed 1234 gives, then seeds with 1, so a run that did not
    // seed the generator would draw something else. The match also requires that nothing draws
    // between the seeding and the first written frame.
    engine::Random::Seed(1234);  // the seed the run is given
    const int firstDraw = engine::Random::Range(0, 1 << 30);
    engine::Random::Seed(1);
    RecordingSource source;
    RunnerOptions options = Options("Sandbox", 4);
    options.screenWidth = 800;
    options.screenHeight = 600;
    RunResult run = RunWith(options, &source);
    ASSERT_EQ(run.code, 0) << run.err;
    // Fatal, because the loop below indexes four entries.
    ASSERT_EQ(source.seen.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(source.seen[i].index, i);
        EXPECT_EQ(source.seen[i].framesBefore, i);
        EXPECT_EQ(source.seen[i].width, 800);
        EXPECT_EQ(source.seen[i].height, 600);
    }
    EXPECT_EQ(source.seen[0].draw, firstDraw);  // seeded with the given seed before the run
    EXPECT_EQ(source.seen[0].draw, firstDraw);  // the generator was seeded before the run
}

// Has nothing more to play once it has been asked for frame `last`.
class EndingSource : public FrameInputSource {
  public:
    int last = 0;
    int asked = 0;
    void WriteFrame(int index) override { asked = index; }
    // With `last` at 3, frames 0, 1 and 2 are stepped; writing frame 3 makes this true, and that
    // frame is not stepped. The result is three frames. With `last` left at 0 it is true before
    // any frame has been asked for.
    bool Finished() const override { return asked >= last; }
};

// The frame limit of 10 is well above the source's end, so it is the source that stops the run.
TEST_F(HeadlessRunnerTest, FinishedSourceEndsTheRunBeforeItsLastFrameIsStepped) {
    EndingSource source;
    source.last = 3;
    RunResult run = RunWith(Options("Sandbox", 10), &source);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Summary(run.out)["frames"], 3);
    EXPECT_EQ(engine::Time::frameCount(), 3);
}

// Runs on an assets folder of its own: a boot scene, a level of quit probes, an empty
// scene, a listed scene whose file is missing, and settings authored with fromLoader on.
class OwnAssetsRunnerTest : public testkit::SceneTest {
  protected:
    // The names registered here are the keys that the Level scene below uses for its probes, so
    // the two have to change together.
    void SetUp() override {
        SceneTest::SetUp();
        engine::TypeRegistry::RegisterComponent<QuitProbe>("QuitProbe")
            .Field("label", &QuitProbe::label)
            .Field("persistent", &QuitProbe::persistent);
        // The list is static and would otherwise begin with the calls of an earlier test.
        QuitProbe::calls.clear();
        // Missing is on the list, so it gets past the check that refuses unknown scenes and fails
        // only when its file is loaded.
        assets_.Write("Scenes/BuildList.json",
                      R"({"scenes": ["Boot", "Level", "Empty", "Missing"]})");
        assets_.Write("Scenes/Boot.json", R"({"objects": []})");
        assets_.Write("Scenes/Empty.json", R"({"objects": []})");
        assets_.Write("Scenes/Level.json", R"({"objects": [
            {"name": "Kept", "components": [{"type": "QuitProbe", "label": "kept", "persistent": true}]},
            {"name": "Local", "components": [{"type": "QuitProbe", "label": "local"}]}
        ]})");
        // Authored as true so that a run which turns it off can be told from one that leaves it
        // alone.
        assets_.Write("Resources/Settings/DefaultSettings.json",
                      R"({"type": "GameVariables", "fromLoader": true})");
        engine::Resources::SetAssetsRoot(assets_.path());
    }
    // The fixture's reset puts the shipped assets back.

    apptest::TempFolder assets_;
};

TEST_F(OwnAssetsRunnerTest, NoGameStateManagerReportsANullState) {
    RunResult run = RunWith(Options("Empty", 3));
    ASSERT_EQ(run.code, 0) << run.err;
    json summary = Summary(run.out);
    // Presence is checked first, because indexing a non-const JSON object adds a null for a
    // missing key, and the null check alone would then pass.
    EXPECT_TRUE(summary.contains("state"));
    EXPECT_TRUE(summary["state"].is_null());
    EXPECT_EQ(summary["errors"], 0);
}

TEST_F(OwnAssetsRunnerTest, OnlyTheBootSceneKeepsFromLoaderAsAuthored) {
    struct Case {
        const char* scene;
        bool fromLoader;
    };
    for (Case c : {Case{"Empty", false}, Case{"Boot", true}}) {
        SCOPED_TRACE(c.scene);
        // The Empty run leaves the flag false on the loaded settings object. Without the unload,
        // the Boot run would find that same object and read false although it had changed nothing.
        engine::Resources::UnloadAll();  // the settings as authored again
        RunResult run = RunWith(Options(c.scene, 1));
        ASSERT_EQ(run.code, 0) << run.err;
        GameVariables* settings = GameVariables::Default();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->fromLoader, c.fromLoader);
    }
}

// The ordinary scene goes before the persistent one, and each probe is disabled before it is
// destroyed. Each of the two probes logs one warning and one error, hence two of both; the summary
// can only hold them if it is made after the tear-down.
TEST_F(OwnAssetsRunnerTest, QuitTearsDownEveryScenePersistentOneTooAndCountsItsLines) {
    RunResult run = RunWith(Options("Level", 2));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(QuitProbe::calls, (std::vector<std::string>{"local.OnDisable", "local.OnDestroy",
                                                          "kept.OnDisable", "kept.OnDestroy"}));
    json summary = Summary(run.out);
    EXPECT_EQ(summary["errors"], 2);
    EXPECT_EQ(summary["warnings"], 2);
    EXPECT_TRUE(engine::World::Get().persistentScene().roots().empty());
}

// A count that took in the earlier error would read 2. A scene file that fails to load is logged
// as one error and still ends with code 0.
TEST_F(OwnAssetsRunnerTest, LinesLoggedBeforeTheRunAreNotCounted) {
    engine::Log::Error("left over from an earlier run");
    RunResult run = RunWith(Options("Missing", 1));  // listed, but its file is gone
    ASSERT_EQ(run.code, 0) << run.err;
    json summary = Summary(run.out);
    EXPECT_EQ(summary["errors"], 1);
    EXPECT_TRUE(engine::Log::CapturedContains("Scenes/Missing.json"));
}

// Every file under a folder with its size and time of last change.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> FilesUnder(
    const std::filesystem::path& folder) {
    // Keyed by path, so comparing two of these maps shows added and removed files. The time also
    // shows a file rewritten with content of the same size.
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
    return files;
}

// Runs on the shipped assets folder itself, so the file comparison at the end covers the real
// files.
TEST_F(HeadlessRunnerTest, EditingRunsEditorUpdatesOnlyAndChangesNothingOnDisk) {
    const auto before = FilesUnder(MOODGRID_ASSETS_DIR);
    RunnerOptions options = Options("Level_1", 3);
    options.edit = true;
    HeadlessRunner runner;
    std::vector<std::string> pointNames;
    bool editing = false;
    std::size_t awoken = 0;
    // The world is torn down by the time the run returns, so what the edit-time steps did has to
    // be collected from this hook. It fills the locals by reference, and they must outlive the
    // run.
    runner.SetBeforeQuit([&] {
        editing = engine::World::Get().editing();
        engine::World::Get().VisitComponents(true, [&](engine::Component& component) {
            if (component.awoken()) awoken++;
            if (dynamic_cast<com::bramvik::tools::GridSystem::GridPoint*>(&component))
                pointNames.push_back(component.name());
            return true;
        });
    });
    std::ostringstream out, err;
    ASSERT_EQ(runner.Run(options, out, err), 0) << err.str();
    const json summary = Summary(out.str());
    EXPECT_EQ(summary["mode"], "edit");
    EXPECT_EQ(summary["frames"], 3);
    EXPECT_EQ(summary["errors"], 0);
    EXPECT_EQ(summary["prefs"], json::object());
    EXPECT_TRUE(editing);
    EXPECT_EQ(awoken, 0u) << "no component of play woke";
    // The grid's edit-time gathering named its points.
    ASSERT_EQ(pointNames.size(), 9u);
    // The numbers must follow the order in which the components are visited, not merely be nine
    // different names.
    for (std::size_t i = 0; i < pointNames.size(); ++i)
        EXPECT_EQ(pointNames[i], "Point " + std::to_string(i));
    EXPECT_FALSE(engine::World::Get().editing()) << "edit mode ends with the run";
    EXPECT_EQ(FilesUnder(MOODGRID_ASSETS_DIR), before);
}

// The names of the objects in a scene dump's tree that hold a component of the given type.
void NamesHolding(const json& objects, const std::string& type, std::vector<std::string>& names) {
    // Goes depth first and notes an object before its children, so the names come in tree order
    // and can be compared with their numbers by position. An object without children ends the
    // descent.
    for (const json& object : objects) {
        for (const json& component : object["components"])
            if (component["type"] == type) names.push_back(object["name"]);
        NamesHolding(object["children"], type, names);
    }
}

TEST_F(HeadlessRunnerTest, AnEditingRunsSceneDumpShowsWhatTheEditTimeStepsDid) {
    apptest::TempFolder folder;
    RunnerOptions options = Options("Level_1", 2);
    options.edit = true;
    // The dump goes to a temporary folder, away from the assets, and is read back once the run has
    // ended.
    options.dumpScene = folder.path() / "edited.json";
    std::ostringstream out, err;
    ASSERT_EQ(HeadlessRunner().Run(options, out, err), 0) << err.str();
    const json dump = json::parse(std::ifstream(*options.dumpScene));
    // The edited scene is opened alone, without the game scene around it.
    const json* edited = nullptr;
    for (const json& scene : dump["scenes"]) {
        EXPECT_NE(scene["name"], "GameScene");
        if (scene["name"] == "Level_1") edited = &scene;
    }
    ASSERT_TRUE(edited) << dump.dump();
    // The authored points are all named "Point"; the grid's gathering numbered them.
    std::vector<std::string> names;
    // Here the type is matched by its name in the dump, where the test above casts live
    // components.
    NamesHolding((*edited)["objects"], "GridPoint", names);
    ASSERT_EQ(names.size(), 9u);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], "Point " + std::to_string(i));
}

}  // namespace
