// The level editor in the window, under a virtual display, played by a person (a script
// that sends the X server the pointer and the keys): open Level_1 in a copy of the assets,
// pick and drag the pizza onto another grid point, undo, redo, save, play, stop and quit;
// and hot reload, in the editor and in the game's window.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "app/editor/LevelEditor.h"
#include "app/editor/ui/EditorCamera.h"
#include "app/editor/ui/EditorLayout.h"
#include "app/editor/ui/ScenePicker.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "game/RegisterGame.h"
#include "tests/app/PersonAtWindow.h"
#include "tests/app/Shell.h"
#include "tests/app/TempFolder.h"
#include "tests/testkit/SceneTest.h"

namespace {

using apptest::LastLine;

using json = nlohmann::json;

// The editor's window, and a display with room for it.
constexpr glm::ivec2 kWindow{1280, 860};
constexpr const char* kDisplay = "xvfb-run -a -s '-screen 0 1400x1000x24' ";

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

json Summary(const std::string& output) {
    return json::parse(LastLine(output), nullptr, false);
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

json ParseWithComments(const std::string& text) {
    return json::parse(text, nullptr, false, true);
}

// A person at the window, and how long a window left alone stays (50 seconds).
const apptest::PersonAtWindow kPerson("1400x1000");
constexpr int kPersonFrames = 3000;

apptest::ShellOutcome RunHeadless(const std::string& args) {
    return apptest::RunShell("'" + std::string(MOODGRID_BIN) + "' --headless " + args +
                             " 2>/dev/null");
}

class EditorWindowTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        std::filesystem::copy(MOODGRID_ASSETS_DIR, assets(),
                              std::filesystem::copy_options::recursive);
        engine::Resources::SetAssetsRoot(assets());
    }
    std::filesystem::path assets() const { return folder_.path() / "assets"; }
    std::filesystem::path levelFile() const { return assets() / "Scenes" / "Level_1.json"; }

    // "X Y": the window pixel where the editor shows a world point of Level_1, worked out by
    // the editor's own layout and camera over the level opened here as the window opens it.
    struct View {
        LevelEditor editor;
        EditorLayout layout = EditorLayout::For(glm::vec2(kWindow));
        EditorCamera camera;
        View() {
            EXPECT_TRUE(editor.Open("Level_1"));
            editor.Update();
            camera = EditorCamera::For(*editor.scene(), glm::ivec2(layout.sceneView.size));
        }
        ~View() { editor.Close(); }
        glm::vec2 Screen(glm::vec3 world) const { return camera.WorldToScreenPoint(world); }
        std::string Pixel(glm::vec2 screen) const {
            const glm::vec2 window(layout.sceneView.min.x + screen.x,
                                   layout.sceneView.min.y + layout.sceneView.size.y - screen.y);
            return std::to_string(static_cast<int>(window.x)) + " " +
                   std::to_string(static_cast<int>(window.y));
        }
    };

    // The person's clicks on the pizza until it is picked, then its drag onto the point in
    // the middle of the back row (0, 0, 2).
    std::string PizzaDragActs() const {
        std::string acts;
        View view;
        engine::SceneObject* pizza = view.editor.Find("Pizza");
        const auto* box = pizza ? pizza->GetComponent<engine::BoxCollider>() : nullptr;
        if (!box) {
            ADD_FAILURE() << "Level_1 has no pizza with a box";
            return acts;
        }
        const glm::vec3 middle = pizza->transform().TransformPoint(box->center());
        const glm::vec2 from = view.Screen(middle);
        // The pizza stands where the chef does in the file: each click on the same spot picks
        // the next one under the first, until the pizza is picked.
        const std::vector<ScenePicker::Hit> hits =
            ScenePicker::HitsAlong(*view.editor.scene(), view.camera.ScreenPointToRay(from));
        std::size_t clicks = 0;
        while (clicks < hits.size() && hits[clicks].object != pizza)
            ++clicks;
        EXPECT_LT(clicks, hits.size()) << "the pizza is not under its own middle";
        for (std::size_t i = 0; i <= clicks; ++i)
            acts += " move " + view.Pixel(from) + " sleep 0.2 down sleep 0.1 up sleep 0.3";
        const glm::vec2 to =
            view.Screen(middle + glm::vec3(0, 0, 2) - pizza->transform().position());
        acts += " down sleep 0.2";
        for (int step = 1; step <= 12; ++step)
            acts += " move " + view.Pixel(from + (to - from) * (step / 12.0f)) + " sleep 0.05";
        return acts + " sleep 0.3 up sleep 0.3";
    }

    apptest::TempFolder folder_;
};

// Moves every world position in an object's dump (its children's too) by `offset`.
void ShiftPositions(json& object, glm::vec3 offset) {
    if (object.contains("position"))
        for (int axis = 0; axis < 3; ++axis)
            object["position"][axis] = object["position"][axis].get<double>() + offset[axis];
    for (json& child : object["children"])
        ShiftPositions(child, offset);
}

json& PizzaStart(json& scene) {
    for (json& entry : scene["objects"])
        if (entry.value("id", "") == "pizza") return entry["set"]["GridObject"]["centerOnStart"];
    static json none;
    ADD_FAILURE() << "no pizza in the scene";
    return none;
}

TEST_F(EditorWindowTest, APersonDragsThePizzaOntoAnotherPointUndoesRedoesSavesPlaysAndStops) {
    if (!apptest::PersonAtWindow::Available())
        GTEST_SKIP() << "xvfb-run or python3 is not installed";
    const std::string original = ReadFile(levelFile());
    std::string acts = "wait" + PizzaDragActs();
    acts +=
        " key ctrl+z sleep 0.3 key ctrl+y sleep 0.3 key ctrl+s sleep 0.3 key ctrl+p sleep 2"
        " key ctrl+p sleep 0.5 key Escape";
    const std::filesystem::path stopped = folder_.path() / "stopped.json";
    const apptest::PersonAtWindow::Outcome window = kPerson.Run(
        folder_,
        "--edit Level_1 --assets " + Quoted(assets()) + " --screen " + std::to_string(kWindow.x) +
            "x" + std::to_string(kWindow.y) + " --summary --dump-scene " + Quoted(stopped),
        acts, kPersonFrames);
    if (window.personCode == 77) GTEST_SKIP() << "no X libraries for the person's script";
    ASSERT_EQ(window.personCode, 0) << window.output;
    ASSERT_EQ(window.code, 0) << window.output;
    EXPECT_NE(window.output.find("Editor: saved"), std::string::npos) << window.output;
    EXPECT_NE(window.output.find("Editor: stopped"), std::string::npos) << window.output;
    const json summary = Summary(window.output);
    ASSERT_TRUE(summary.is_object()) << window.output;
    EXPECT_EQ(summary["errors"], 0) << window.output;

    // The copy keeps its leading comment, and differs only in the pizza's start point.
    const std::string saved = ReadFile(levelFile());
    const std::string comment = original.substr(0, original.find("\n{") + 1);
    EXPECT_EQ(saved.substr(0, comment.size()), comment);
    json edited = ParseWithComments(saved);
    json before = ParseWithComments(original);
    ASSERT_FALSE(edited.is_discarded()) << saved;
    EXPECT_EQ(PizzaStart(edited), "#a01");
    PizzaStart(edited) = PizzaStart(before);
    EXPECT_EQ(edited, before) << "saved:\n" << saved;

    // It loads with no error, and the autoplayer still wins it.
    const apptest::ShellOutcome loaded =
        RunHeadless("--assets " + Quoted(assets()) + " --scene Level_1 --frames 5 --summary");
    EXPECT_EQ(Summary(loaded.output)["errors"], 0) << loaded.output;
    const apptest::ShellOutcome won =
        RunHeadless("--autoplay --levels 1 --assets " + Quoted(assets()) + " --level 1 --summary");
    EXPECT_EQ(Summary(won.output)["levelsWon"], 1) << won.output;

    // After Stop the editor held the scene as it was edited: as saved, but for the pizza
    // standing on the point it was dropped on (the file keeps its own pose, and the level
    // puts it on its start point when it starts). Nothing of the play stayed behind.
    const std::filesystem::path reopened = folder_.path() / "reopened.json";
    RunHeadless("--edit Level_1 --assets " + Quoted(assets()) + " --frames 1 --dump-scene " +
                Quoted(reopened));
    json after = json::parse(ReadFile(stopped), nullptr, false);
    const json fresh = json::parse(ReadFile(reopened), nullptr, false);
    ASSERT_TRUE(after.is_object() && fresh.is_object());
    json* pizza = nullptr;
    for (json& object : after["scenes"][0]["objects"])
        if (object.value("name", "") == "Pizza") pizza = &object;
    ASSERT_TRUE(pizza);
    EXPECT_EQ((*pizza)["position"], json::array({0.0, 0.0, 2.0}));
    ShiftPositions(*pizza, {0, 0, -2});
    EXPECT_EQ(after["scenes"], fresh["scenes"]);
}

TEST_F(EditorWindowTest, TheToolBarPlaysAndStopsAndQuittingWithUnsavedEditsAsksFirst) {
    if (!apptest::PersonAtWindow::Available())
        GTEST_SKIP() << "xvfb-run or python3 is not installed";
    const std::string original = ReadFile(levelFile());
    // The tool bar's first button (Play, then Stop) by the pointer: a point inside it, past
    // the panel's padding. Then the drag; Escape asks; Escape again goes back to editing;
    // Escape asks again, and Enter saves and quits.
    const std::string toolbar =
        " move " + std::to_string(static_cast<int>(EditorLayout::toolbarHeight) / 2) + " " +
        std::to_string(static_cast<int>(EditorLayout::toolbarHeight) / 2);
    const apptest::PersonAtWindow::Outcome window = kPerson.Run(
        folder_, "--edit Level_1 --assets " + Quoted(assets()) + " --screen 1280x860 --summary",
        "wait" + toolbar + " sleep 0.2 down sleep 0.1 up sleep 1 down sleep 0.1 up sleep 0.5" +
            PizzaDragActs() +
            " key Escape sleep 0.5 key Escape sleep 0.5 key Escape sleep 0.5 key Return sleep 0.5",
        kPersonFrames);
    if (window.personCode == 77) GTEST_SKIP() << "no X libraries for the person's script";
    ASSERT_EQ(window.personCode, 0) << window.output;
    ASSERT_EQ(window.code, 0) << window.output;
    const std::size_t played = window.output.find("Editor: playing Level_1");
    ASSERT_NE(played, std::string::npos) << window.output;
    EXPECT_NE(window.output.find("Editor: stopped", played), std::string::npos) << window.output;
    const std::string asked = "Level_1 has unsaved edits; quit asks first";
    const std::size_t first = window.output.find(asked);
    ASSERT_NE(first, std::string::npos) << window.output;
    EXPECT_NE(window.output.find(asked, first + 1), std::string::npos) << window.output;
    EXPECT_NE(window.output.find("Editor: saved"), std::string::npos) << window.output;
    // It quit at the answer, long before its frame limit, with the edit saved.
    const json summary = Summary(window.output);
    ASSERT_TRUE(summary.is_object()) << window.output;
    EXPECT_LT(summary["frames"].get<int>(), 2000);
    // Saved after a play: the placements are still placements, with their ids.
    const std::string text = ReadFile(levelFile());
    EXPECT_NE(text.find(R"("template": "Objects/Pizza", "id": "pizza")"), std::string::npos)
        << text;
    json saved = ParseWithComments(text);
    EXPECT_EQ(PizzaStart(saved), "#a01");
    EXPECT_NE(ReadFile(levelFile()), original);
}

TEST_F(EditorWindowTest, TheHierarchysMenuRenamesAnObjectByThePointerAndTheKeys) {
    if (!apptest::PersonAtWindow::Available())
        GTEST_SKIP() << "xvfb-run or python3 is not installed";
    // The hierarchy's rows, in ImGui's default style with the window's font: the first
    // root's row under the template row, one row apart; its menu opens at the pointer, the
    // first item (Rename) just below and right of it.
    const int firstRow = static_cast<int>(EditorLayout::toolbarHeight) + 90, rowHeight = 19;
    const std::string wall = "60 " + std::to_string(firstRow + rowHeight);  // "Back wall"
    const std::string rename = "80 " + std::to_string(firstRow + rowHeight + 16);
    const apptest::PersonAtWindow::Outcome window = kPerson.Run(
        folder_, "--edit Level_1 --assets " + Quoted(assets()) + " --screen 1280x860 --summary",
        "wait move " + wall + " sleep 0.2 rclick sleep 0.5 move " + rename +
            " sleep 0.3 down sleep 0.1 up sleep 0.5 key x sleep 0.1 key Return sleep 0.5"
            " key ctrl+s sleep 0.3 key Escape",
        kPersonFrames);
    if (window.personCode == 77) GTEST_SKIP() << "no X libraries for the person's script";
    ASSERT_EQ(window.personCode, 0) << window.output;
    ASSERT_EQ(window.code, 0) << window.output;
    const json saved = ParseWithComments(ReadFile(levelFile()));
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["objects"][1]["template"], "Rooms/Wall");
    EXPECT_EQ(saved["objects"][1]["name"], "x") << window.output;
    EXPECT_EQ(saved["objects"][0]["name"], "Living room floor");
}

// The pixels of a picture inside the scene view that are the grid's own marker blue
// (Level_1's grid keeps the default point colour, pure blue), near `around` when given.
int MarkerPixels(const std::string& file, const EditorLayout::Box& view,
                 std::optional<glm::vec2> around = std::nullopt) {
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 3);
    if (!pixels) {
        ADD_FAILURE() << "no picture at " << file;
        return -1;
    }
    int count = 0;
    for (int y = static_cast<int>(view.min.y); y < static_cast<int>(view.min.y + view.size.y); ++y)
        for (int x = static_cast<int>(view.min.x); x < static_cast<int>(view.min.x + view.size.x);
             ++x) {
            if (around && glm::distance(glm::vec2(x, y), *around) > 6) continue;
            const unsigned char* p = pixels + 3 * (y * width + x);
            if (p[2] > 200 && p[0] < 40 && p[1] < 40) ++count;
        }
    stbi_image_free(pixels);
    return count;
}

TEST_F(EditorWindowTest, TheEditorsOwnDrawingShowsWhileEditingAndNeverInPlay) {
    if (!apptest::PersonAtWindow::Available())
        GTEST_SKIP() << "xvfb-run or python3 is not installed";
    glm::vec2 point;
    EditorLayout::Box view;
    {
        View level;
        view = level.layout.sceneView;
        const glm::vec2 screen = level.Screen({0, 0, 2});  // the back row's middle point
        point = {view.min.x + screen.x, view.min.y + view.size.y - screen.y};
    }
    const std::string editing = (folder_.path() / "editing.png").string();
    const std::string playing = (folder_.path() / "playing.png").string();
    const std::string common = "--edit Level_1 --assets " + Quoted(assets()) + " --screen 1280x860";
    const apptest::ShellOutcome edited =
        apptest::RunShell(kDisplay + std::string("'") + MOODGRID_BIN + "' " + common +
                          " --frames 30 --screenshot '" + editing + "' 2>&1");
    ASSERT_EQ(edited.code, 0) << edited.output;
    // Play until the frame limit: the last frame is a frame of play.
    const apptest::PersonAtWindow::Outcome played =
        kPerson.Run(folder_, common + " --screenshot '" + playing + "'", "wait key ctrl+p", 240);
    if (played.personCode == 77) GTEST_SKIP() << "no X libraries for the person's script";
    ASSERT_EQ(played.personCode, 0) << played.output;
    ASSERT_EQ(played.code, 0) << played.output;
    ASSERT_NE(played.output.find("Editor: playing"), std::string::npos) << played.output;

    EXPECT_GT(MarkerPixels(editing, view, point), 5);
    EXPECT_GT(MarkerPixels(editing, view), 100);
    EXPECT_EQ(MarkerPixels(playing, view), 0);
}

TEST_F(EditorWindowTest, CtrlDDuplicatesAndDeleteDeletesThePickedObject) {
    if (!apptest::PersonAtWindow::Available())
        GTEST_SKIP() << "xvfb-run or python3 is not installed";
    // Pick the pizza (the clicks of the drag, without it), duplicate it, delete the copy,
    // take the delete back, save: two pizzas only if each key made its step.
    std::string acts = PizzaDragActs();
    acts = acts.substr(0, acts.find(" down sleep 0.2 move"));
    const apptest::PersonAtWindow::Outcome window = kPerson.Run(
        folder_, "--edit Level_1 --assets " + Quoted(assets()) + " --screen 1280x860 --summary",
        "wait" + acts +
            " key ctrl+d sleep 0.3 key Delete sleep 0.3 key ctrl+z sleep 0.3 key ctrl+s sleep 0.3"
            " key Escape",
        kPersonFrames);
    if (window.personCode == 77) GTEST_SKIP() << "no X libraries for the person's script";
    ASSERT_EQ(window.personCode, 0) << window.output;
    ASSERT_EQ(window.code, 0) << window.output;
    EXPECT_EQ(Summary(window.output)["errors"], 0) << window.output;
    const json saved = ParseWithComments(ReadFile(levelFile()));
    int pizzas = 0;
    for (const json& entry : saved["objects"])
        if (entry.value("template", "") == "Objects/Pizza") ++pizzas;
    EXPECT_EQ(pizzas, 2) << window.output;
}

// Level_1 with its back wall renamed, and with a field that cannot be read.
std::string Changed(const std::string& level) {
    return std::regex_replace(level, std::regex("\"Back wall\""), "\"Back wall moved\"");
}
std::string Broken(const std::string& level) {
    return std::regex_replace(level, std::regex("\"gridId\": \"level\""), "\"gridId\": 7");
}

bool HasObject(const json& dump, const std::string& name) {
    for (const json& scene : dump["scenes"])
        for (const json& object : scene["objects"])
            if (object.value("name", "") == name) return true;
    return false;
}

TEST_F(EditorWindowTest, TheEditorReloadsAChangedFileWithinASecondAndKeepsTheSceneOverABrokenOne) {
    if (!apptest::PersonAtWindow::Available())
        GTEST_SKIP() << "xvfb-run or python3 is not installed";
    const std::string level = ReadFile(levelFile());
    const std::filesystem::path changed = folder_.Write("changed.json", Changed(level));
    const std::filesystem::path broken = folder_.Write("broken.json", Broken(Changed(level)));
    const std::filesystem::path dump = folder_.path() / "dump.json";
    const apptest::PersonAtWindow::Outcome window = kPerson.Run(
        folder_,
        "--edit Level_1 --assets " + Quoted(assets()) +
            " --screen 1280x860 --log-frames"
            " --dump-scene " +
            Quoted(dump),
        "wait sleep 0.5 write " + Quoted(levelFile()) + " " + Quoted(changed) + " sleep 1 write " +
            Quoted(levelFile()) + " " + Quoted(broken) + " sleep 1 key Escape",
        600);
    if (window.personCode == 77) GTEST_SKIP() << "no X libraries for the person's script";
    ASSERT_EQ(window.personCode, 0) << window.output;
    ASSERT_EQ(window.code, 0) << window.output;
    // The change was taken within the second before the file broke.
    const std::size_t reloaded = window.output.find("changed on disk and was reloaded");
    const std::size_t refused = window.output.find("Level_1.json:");
    ASSERT_NE(reloaded, std::string::npos) << window.output;
    ASSERT_NE(refused, std::string::npos) << window.output;
    EXPECT_LT(reloaded, refused) << window.output;
    // The broken file named its line and field, and the edited scene stayed as reloaded.
    EXPECT_NE(window.output.find("gridId"), std::string::npos) << window.output;
    const json scene = json::parse(ReadFile(dump), nullptr, false);
    EXPECT_TRUE(HasObject(scene, "Back wall moved")) << window.output;
}

TEST_F(EditorWindowTest, AChangeOnDiskOverUnsavedEditsAsksFirstAndEnterReloadsIt) {
    if (!apptest::PersonAtWindow::Available())
        GTEST_SKIP() << "xvfb-run or python3 is not installed";
    const std::filesystem::path changed =
        folder_.Write("changed.json", Changed(ReadFile(levelFile())));
    const std::filesystem::path dump = folder_.path() / "dump.json";
    // The drag is not saved when the file changes: the editor asks, and Enter reloads.
    const apptest::PersonAtWindow::Outcome window =
        kPerson.Run(folder_,
                    "--edit Level_1 --assets " + Quoted(assets()) +
                        " --screen 1280x860 --dump-scene " + Quoted(dump),
                    "wait" + PizzaDragActs() + " write " + Quoted(levelFile()) + " " +
                        Quoted(changed) + " sleep 1.2 key Return sleep 0.5",
                    400);
    if (window.personCode == 77) GTEST_SKIP() << "no X libraries for the person's script";
    ASSERT_EQ(window.personCode, 0) << window.output;
    ASSERT_EQ(window.code, 0) << window.output;
    const std::size_t asked = window.output.find("asks before it reloads over unsaved edits");
    ASSERT_NE(asked, std::string::npos) << window.output;
    EXPECT_NE(window.output.find("changed on disk and was reloaded", asked), std::string::npos)
        << window.output;
    // The scene is the file's: its renamed wall, and the pizza where the file puts it.
    const json scene = json::parse(ReadFile(dump), nullptr, false);
    EXPECT_TRUE(HasObject(scene, "Back wall moved")) << window.output;
    int pizzas = 0;
    for (const json& object : scene["scenes"][0]["objects"]) {
        if (object.value("name", "") != "Pizza") continue;
        EXPECT_EQ(object["position"], json::array({0.0, 0.0, 0.0}));
        ++pizzas;
    }
    EXPECT_EQ(pizzas, 1);
}

TEST_F(EditorWindowTest, APlayedLevelRestartsOnAChangedFileAndPlaysOnOverABrokenOne) {
    if (!apptest::PersonAtWindow::Available())
        GTEST_SKIP() << "xvfb-run or python3 is not installed";
    const std::string level = ReadFile(levelFile());
    const std::filesystem::path changed = folder_.Write("changed.json", Changed(level));
    const std::filesystem::path broken = folder_.Write("broken.json", Broken(Changed(level)));
    const std::filesystem::path dump = folder_.path() / "dump.json";
    const apptest::PersonAtWindow::Outcome window = kPerson.Run(
        folder_,
        "--level 1 --assets " + Quoted(assets()) + " --summary --dump-scene " + Quoted(dump),
        "wait sleep 2 write " + Quoted(levelFile()) + " " + Quoted(changed) + " sleep 1 write " +
            Quoted(levelFile()) + " " + Quoted(broken) + " sleep 1 key Escape",
        kPersonFrames);
    if (window.personCode == 77) GTEST_SKIP() << "no X libraries for the person's script";
    ASSERT_EQ(window.personCode, 0) << window.output;
    ASSERT_EQ(window.code, 0) << window.output;
    const std::size_t restarted = window.output.find("Hot reload: Scenes/Level_1.json changed");
    const std::size_t refused = window.output.find("the level goes on as it was");
    ASSERT_NE(restarted, std::string::npos) << window.output;
    ASSERT_NE(refused, std::string::npos) << window.output;
    EXPECT_LT(restarted, refused) << window.output;
    EXPECT_NE(window.output.find("Level_1.json:"), std::string::npos) << window.output;
    // The level went on: the restarted one, with its renamed wall.
    const json scene = json::parse(ReadFile(dump), nullptr, false);
    EXPECT_TRUE(HasObject(scene, "Back wall moved")) << window.output;
}

}  // namespace
