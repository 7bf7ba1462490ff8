// The runner as a test bench: levels opened by number or by name inside the game scene, an
// assets folder of one's own (a copy of the shipped one), settings of one's own, the scene
// dump, and log lines carrying their frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/HeadlessRunner.h"
#include "app/runner/RunnerOptions.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Routine.h"
#include "engine/scenes/SceneManager.h"
#include "tests/app/Shell.h"
#include "tests/app/TempFolder.h"
#include "tests/testkit/SceneTest.h"

using nlohmann::json;

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every `from` in the file becomes `to`; there must be one.
void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    ASSERT_NE(text.find(from), std::string::npos) << from << " in " << file;
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// ---- the binary, on the shipped assets and on copies of them

struct BinaryRun {
    int code = -1;
    std::string log;  // stderr
    json summary;
    json dump;
};

// Runs `moodgrid --headless ARGS --summary --dump-scene ...` and reads what it wrote.
BinaryRun RunBinary(const std::string& args) {
    apptest::TempFolder out;
    const std::filesystem::path dump = out.path() / "dump.json";
    const std::filesystem::path log = out.path() / "log.txt";
    const apptest::ShellOutcome outcome = apptest::RunShell(
        std::string("'") + MOODGRID_BIN + "' --headless " + args + " --summary --dump-scene '" +
        dump.string() + "' 2>'" + log.string() + "'");
    BinaryRun run;
    run.code = outcome.code;
    run.log = ReadFile(log);
    const std::vector<std::string> lines = Lines(outcome.output);
    if (!lines.empty()) run.summary = json::parse(lines.back(), nullptr, false);
    if (std::filesystem::exists(dump)) run.dump = json::parse(ReadFile(dump), nullptr, false);
    return run;
}

std::vector<std::string> SceneNames(const json& dump) {
    std::vector<std::string> names;
    for (const json& scene : dump["scenes"])
        names.push_back(scene["name"]);
    return names;
}

// The object at "Parent/Child" in the named scene of a dump, or null.
json ObjectAt(const json& dump, const std::string& scene, const std::string& path) {
    std::function<json(const json&)> find = [&](const json& objects) -> json {
        for (const json& object : objects) {
            if (object["path"] == path) return object;
            if (json found = find(object["children"]); !found.is_null()) return found;
        }
        return nullptr;
    };
    for (const json& each : dump["scenes"])
        if (each["name"] == scene) return find(each["objects"]);
    return nullptr;
}

// The text shown at a path, or null.
json TextAt(const json& dump, const std::string& path) {
    for (const json& text : dump["texts"])
        if (text["path"] == path) return text["text"];
    return nullptr;
}

// The field of the first component of `type` on the object at `path`.
json FieldOf(const json& object, const std::string& type, const std::string& field) {
    for (const json& component : object["components"])
        if (component["type"] == type) return component["fields"].value(field, json());
    return nullptr;
}

// A copy of the shipped assets folder, to change as a test needs.
class AssetsCopy {
  public:
    AssetsCopy() {
        std::filesystem::copy(MOODGRID_ASSETS_DIR, path(),
                              std::filesystem::copy_options::recursive);
    }
    std::filesystem::path path() const { return folder_.path() / "assets"; }
    std::string Option() const { return "--assets '" + path().string() + "'"; }

  private:
    apptest::TempFolder folder_;
};

TEST(TestBenchBinaryTest, LevelThreeOpensByNumberOrByNameInsideTheGameScene) {
    for (const std::string line : {"--level 3", "--scene Level_3"}) {
        SCOPED_TRACE(line);
        const BinaryRun run = RunBinary(line + " --frames 40 --seed 3");
        ASSERT_EQ(run.code, 0) << run.log;
        ASSERT_TRUE(run.dump.is_object()) << run.log;
        EXPECT_EQ(run.summary["errors"], 0) << run.log;
        const std::vector<std::string> scenes = SceneNames(run.dump);
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), "GameScene"), scenes.end());
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), "Level_3"), scenes.end());
        EXPECT_EQ(run.dump["activeScene"], "GameScene");
        EXPECT_EQ(run.dump["frame"], 40);
        EXPECT_EQ(run.dump["timeScale"], 1.0);

        // The home screen shows; the in-game screen waits.
        const json home = ObjectAt(run.dump, "GameScene", "Screens/HomeScreen");
        const json inGame = ObjectAt(run.dump, "GameScene", "Screens/InGameScreen");
        ASSERT_TRUE(home.is_object() && inGame.is_object());
        EXPECT_EQ(home["activeInHierarchy"], true);
        EXPECT_EQ(inGame["activeInHierarchy"], false);
        EXPECT_EQ(run.dump["screens"]["homeScreen"], true);
        EXPECT_EQ(run.dump["screens"]["inGameScreen"], false);
    }
    // By number the level is reached as a player reaches it: through the boot scene, from a
    // store holding its index.
    const BinaryRun byNumber = RunBinary("--level 3 --frames 5");
    EXPECT_EQ(byNumber.dump["prefs"], json({{"CurrentLevel", 2}}));
    EXPECT_EQ(TextAt(byNumber.dump, "Screens/HomeScreen/TitleBand/LevelText"), "LEVEL: 3");
    EXPECT_EQ(byNumber.summary["scene"], "Boot");
}

TEST(TestBenchBinaryTest, ACopyOfTheAssetsIsPlayedWithAssets) {
    AssetsCopy copy;
    Replace(copy.path() / "Scenes" / "GameScene.json", "\"Tap to play\"", "\"Tap the copy\"");
    const BinaryRun run = RunBinary(copy.Option() + " --level 1 --frames 40");
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.summary["errors"], 0) << run.log;
    EXPECT_EQ(TextAt(run.dump, "Screens/HomeScreen/PlayBand/TapToPlay"), "Tap the copy");

    // A folder that is no assets folder is refused before anything runs.
    const apptest::TempFolder empty;
    const BinaryRun refused = RunBinary("--assets '" + empty.path().string() + "' --level 1");
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.log.find("has no Scenes/BuildList.json"), std::string::npos) << refused.log;
    EXPECT_TRUE(refused.dump.is_null());
}

// An installed game (BIN/moodgrid with BIN/../share/moodgrid/assets) reads the assets
// installed beside it, not the source tree's.
TEST(TestBenchBinaryTest, AnInstalledBinaryReadsTheAssetsBesideIt) {
    const apptest::TempFolder prefix;
    std::filesystem::create_directories(prefix.path() / "bin");
    std::filesystem::create_directories(prefix.path() / "share" / "moodgrid");
    const std::filesystem::path binary = prefix.path() / "bin" / "moodgrid";
    std::error_code linked;
    std::filesystem::create_hard_link(MOODGRID_BIN, binary, linked);
    if (linked) std::filesystem::copy_file(MOODGRID_BIN, binary);
    const std::filesystem::path assets = prefix.path() / "share" / "moodgrid" / "assets";
    std::filesystem::copy(MOODGRID_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    Replace(assets / "Scenes" / "GameScene.json", "\"Tap to play\"", "\"Tap the installed\"");

    const std::filesystem::path dump = prefix.path() / "dump.json";
    const apptest::ShellOutcome run = apptest::RunShell(
        "'" + binary.string() + "' --headless --level 1 --frames 5 --dump-scene '" + dump.string() +
        "' 2>&1");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(TextAt(json::parse(ReadFile(dump), nullptr, false),
                     "Screens/HomeScreen/PlayBand/TapToPlay"),
              "Tap the installed");
}

TEST(TestBenchBinaryTest, PastTheLoadersListTheRandomLevelPlaysAndAnUnlistedLevelSaysSoOnce) {
    AssetsCopy copy;
    // The loader lists two levels; a random level stands ready in the build.
    const std::filesystem::path boot = copy.path() / "Scenes" / "Boot.json";
    const std::string shortened =
        std::regex_replace(ReadFile(boot), std::regex(R"("sceneNames":\s*\[[^\]]*\])"),
                           R"("sceneNames": ["Level_1", "Level_2"])");
    std::ofstream(boot, std::ios::binary | std::ios::trunc) << shortened;
    std::filesystem::copy_file(copy.path() / "Scenes" / "Level_1.json",
                               copy.path() / "Scenes" / "Level_X.json",
                               std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path buildList = copy.path() / "Scenes" / "BuildList.json";
    if (ReadFile(buildList).find("\"Level_X\"") == std::string::npos)
        Replace(buildList, "\"Level_10\"", "\"Level_10\", \"Level_X\"");

    const BinaryRun past = RunBinary(copy.Option() + " --level 3 --frames 20");
    ASSERT_EQ(past.code, 0) << past.log;
    const std::vector<std::string> scenes = SceneNames(past.dump);
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "Level_X"), scenes.end()) << past.log;

    const BinaryRun unlisted = RunBinary(copy.Option() + " --scene Level_5 --frames 20");
    ASSERT_EQ(unlisted.code, 0) << unlisted.log;
    EXPECT_EQ(unlisted.summary["errors"], 0) << unlisted.log;
    EXPECT_EQ(unlisted.summary["warnings"], 1) << unlisted.log;
    EXPECT_NE(unlisted.log.find("'Level_5' is a level in no loader's list"), std::string::npos)
        << unlisted.log;
    EXPECT_EQ(unlisted.dump["activeScene"], "GameScene");
}

TEST(TestBenchBinaryTest, SettingsOfOnesOwnReplaceTheShippedOnes) {
    // The rooms are framed closer than the camera may zoom out: the limit decides the lens.
    const apptest::TempFolder folder;
    std::string settings = ReadFile(std::filesystem::path(MOODGRID_ASSETS_DIR) /
                                    "Resources/Settings/DefaultSettings.json");
    const std::filesystem::path own = folder.Write("close.json", settings);
    Replace(own, "\"maximumZoom\": 20", "\"maximumZoom\": 3");
    const BinaryRun shipped = RunBinary("--level 1 --frames 10");
    const BinaryRun close = RunBinary("--level 1 --frames 10 --settings '" + own.string() + "'");
    ASSERT_EQ(close.code, 0) << close.log;
    EXPECT_EQ(close.summary["errors"], 0) << close.log;
    const float shippedSize =
        FieldOf(ObjectAt(shipped.dump, "GameScene", "Main Camera"), "Camera", "orthographicSize");
    const float closeSize =
        FieldOf(ObjectAt(close.dump, "GameScene", "Main Camera"), "Camera", "orthographicSize");
    EXPECT_GT(shippedSize, 3.0f);
    EXPECT_FLOAT_EQ(closeSize, 3.0f);

    // A file that is no settings asset of the game is refused, saying why.
    const std::filesystem::path rooms =
        std::filesystem::path(MOODGRID_ASSETS_DIR) / "Resources" / "Level_1.json";
    const BinaryRun refused = RunBinary("--level 1 --settings '" + rooms.string() + "'");
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.log.find("is not a GameVariables settings asset"), std::string::npos)
        << refused.log;
}

// ---- in-process: log lines with the frame they were written in

// Logs at moments whose frame the engine's frame order fixes; its first copy asks for a
// second scene from its Start.
class FrameProbe : public engine::Component {
  public:
    std::string label;
    std::string loads;  // a scene to add from Start

    void Awake() override { engine::Log::Info("{} awake", label); }
    void Start() override {
        engine::Log::Info("{} start", label);
        if (!loads.empty()) engine::SceneManager::LoadScene(loads, engine::LoadSceneMode::Additive);
        StartCoroutine(NextFrame());
    }
    void OnDestroy() override { engine::Log::Warning("{} destroyed", label); }

  private:
    engine::Routine NextFrame() {
        co_await engine::NextFrame{};
        engine::Log::Info("{} one frame later", label);
    }
};

class FramedLogTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::TypeRegistry::RegisterComponent<FrameProbe>("FrameProbe")
            .Field("label", &FrameProbe::label)
            .Field("loads", &FrameProbe::loads);
        assets_.Write("Scenes/BuildList.json", R"({"scenes": ["First", "Second"]})");
        assets_.Write("Scenes/First.json", R"({"objects": [
            {"name": "A", "components": [{"type": "FrameProbe", "label": "first", "loads": "Second"}]}
        ]})");
        assets_.Write("Scenes/Second.json", R"({"objects": [
            {"name": "B", "components": [{"type": "FrameProbe", "label": "second"}]}
        ]})");
    }

    apptest::TempFolder assets_;
};

TEST_F(FramedLogTest, EveryLineStartsWithTheFrameItWasWrittenIn) {
    const std::filesystem::path log = assets_.path() / "log.txt";
    ASSERT_TRUE(engine::Log::ToFile(log.string()));
    RunnerOptions options;
    options.headless = true;
    options.scene = "First";
    options.frames = 5;
    options.seed = 9;
    options.logFrames = true;
    options.assets = assets_.path();
    HeadlessRunner runner;
    std::ostringstream out, err;
    ASSERT_EQ(runner.Run(options, out, err), 0) << err.str();
    engine::Log::Silence();  // closes the file

    struct Event {
        std::string text;
        int frame;
    };
    const std::vector<Event> events = {
        {"[info] moodgrid: seed 9", 0},  // before the first frame
        {"[info] first awake", 0},       // the scene is loaded before the first frame
        {"[info] first start", 1},       // Start at the first frame
        {"[info] second awake", 1},      // a load asked for in a frame completes at its end
        {"[info] first one frame later", 2},
        {"[info] second start", 2},
        {"[info] second one frame later", 3},
        {"[warning] first destroyed", 5},  // the quit, after the last frame
        {"[warning] second destroyed", 5},
    };
    const std::vector<std::string> lines = Lines(ReadFile(log));
    const std::regex framed(R"(^(\d+) (\[(info|warning|error)\] .*)$)");
    std::vector<Event> written;
    for (const std::string& line : lines) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, framed)) << line;
        written.push_back({match[2], std::stoi(match[1])});
    }
    for (const Event& event : events) {
        SCOPED_TRACE(event.text);
        const auto found = std::find_if(written.begin(), written.end(),
                                        [&](const Event& line) { return line.text == event.text; });
        ASSERT_NE(found, written.end());
        EXPECT_EQ(found->frame, event.frame);
    }
    // After the run the shipped assets are back for whatever runs next in this process.
    EXPECT_EQ(engine::Resources::AssetsRoot(), std::filesystem::path(MOODGRID_ASSETS_DIR));
}

}  // namespace
