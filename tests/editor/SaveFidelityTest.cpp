// Saving starts from the file the scene was loaded from: every scene of the game saves
// unedited to its very text, and an edit rewrites only the entry it touched, in the file's
// own words wherever they still read the same.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/BuildList.h"
#include "engine/data/SceneSaver.h"
#include "tests/editor/EditorFixture.h"

namespace {

using SaveFidelityTest = editortest::EditorFixture;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(SaveFidelityTest, EveryGameSceneSavesUneditedToItsOwnText) {
    ASSERT_GT(engine::BuildList::Names().size(), 10u);
    for (const std::string& name : engine::BuildList::Names()) {
        ASSERT_TRUE(editor_.Open(name)) << name;
        const std::filesystem::path copy = folder_.path() / (name + " saved.json");
        ASSERT_EQ(editor_.Save(copy), "") << name;
        EXPECT_EQ(ReadText(copy), ReadText(Original(name))) << name;
    }
    EXPECT_EQ(Errors(), 0u);
}

// The levels are saved as the editor's first frames leave them (each grid names its points
// "Point N" and lists them): opening one and saving it changes nothing.
TEST_F(SaveFidelityTest, EveryLevelWithAGridSavesToItsOwnTextAfterEditorFrames) {
    int levels = 0;
    for (const std::string& name : engine::BuildList::Names()) {
        const std::string text = ReadText(Original(name));
        if (text.find(R"("type": "Grid")") == std::string::npos) continue;
        levels++;
        ASSERT_TRUE(editor_.Open(name)) << name;
        for (int frame = 0; frame < 3; ++frame)
            editor_.Update();
        const std::filesystem::path copy = folder_.path() / (name + " after frames.json");
        ASSERT_EQ(editor_.Save(copy), "") << name;
        EXPECT_EQ(ReadText(copy), text) << name;
    }
    EXPECT_GE(levels, 11);  // the ten levels and the fixture level at least
    EXPECT_EQ(Errors(), 0u);
}

// A designer's one move of the pizza onto another point, after the editor's first frames,
// changes the pizza's start point and nothing else.
TEST_F(SaveFidelityTest, OneMoveAfterEditorFramesChangesOnlyTheMovedEntry) {
    ASSERT_TRUE(editor_.Open("Level_1"));
    for (int frame = 0; frame < 3; ++frame)
        editor_.Update();
    engine::SceneObject* pizza = editor_.Find("Pizza");
    ASSERT_NE(pizza, nullptr);
    ASSERT_TRUE(editor_.Move(*pizza, {0, 0, 0}));
    LevelEditor::GridPoint* middle = editor_.PointNear({0, 0, 0}, pizza);
    ASSERT_NE(middle, nullptr);
    ASSERT_EQ(editor_.SnapToPoint(*pizza, *middle), "");
    editor_.Update();
    ASSERT_EQ(editor_.Save(), "");

    // The pizza's entry (two lines in the file) is written anew on one line; every other
    // line is the file's.
    const std::vector<std::string> before = Lines(ReadText(Original("Level_1")));
    const std::vector<std::string> after = Lines(ReadText(SceneFile("Level_1")));
    std::size_t first = 0;
    while (first < before.size() && before[first].find(R"("id": "pizza")") == std::string::npos)
        first++;
    ASSERT_LT(first + 1, before.size());
    ASSERT_EQ(after.size(), before.size() - 1);
    for (std::size_t i = 0; i < after.size(); ++i)
        if (i != first) {
            EXPECT_EQ(after[i], before[i < first ? i : i + 1]) << "line " << i + 1;
        }
    EXPECT_NE(after[first].find(R"("centerOnStart": "#a11")"), std::string::npos) << after[first];
    EXPECT_NE(after[first].find(R"("onStartDrag")"), std::string::npos) << after[first];
}

// Leaving play resets the game's statics; what the file said of the edited objects (ids,
// placements) must outlive that, or the save writes every placement out in full.
TEST_F(SaveFidelityTest, ASaveAfterPlayAndStopIsStillTheFilesOwnText) {
    ASSERT_TRUE(editor_.Open("Level_1"));
    editor_.Play();
    Step(30);
    editor_.Stop();
    const std::filesystem::path copy = folder_.path() / "after play.json";
    ASSERT_EQ(editor_.Save(copy), "");
    EXPECT_EQ(ReadText(copy), ReadText(Original("Level_1")));
}

TEST_F(SaveFidelityTest, AnEditRewritesOnlyTheEntryItTouched) {
    ASSERT_TRUE(editor_.Open("Level_1"));
    engine::SceneObject* window = editor_.Find("Window[1]");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(editor_.Rename(*window, "Right window"), "");
    ASSERT_EQ(editor_.Save(), "");

    const std::vector<std::string> before = Lines(ReadText(Original("Level_1")));
    const std::vector<std::string> after = Lines(ReadText(SceneFile("Level_1")));
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) changed.push_back(i);
    ASSERT_EQ(changed.size(), 1u);
    // The placement keeps its words: its template, its position as typed, the new name.
    EXPECT_EQ(
        after[changed[0]],
        R"(  {"template": "Rooms/Window", "name": "Right window", "position": [1.65, 0, 3.0]},)");
}

TEST_F(SaveFidelityTest, EntriesDeletedAndAddedLeaveEveryOtherLineAsItWas) {
    ASSERT_TRUE(editor_.Open("Level_1"));
    ASSERT_EQ(editor_.Delete(*editor_.Find("Left wall")), "");
    ASSERT_EQ(editor_.AddFromTemplate("Objects/Plant", nullptr), "");
    ASSERT_EQ(editor_.Save(), "");
    const std::vector<std::string> before = Lines(ReadText(Original("Level_1")));
    const std::vector<std::string> after = Lines(ReadText(SceneFile("Level_1")));
    // The original's lines, the deleted entry's one aside, in order; the new entry at the
    // end of the list.
    std::vector<std::string> expected;
    for (const std::string& line : before)
        if (line.find("\"Left wall\"") == std::string::npos) expected.push_back(line);
    ASSERT_EQ(after.size(), expected.size() + 1);
    const std::size_t listEnd = expected.size() - 2;  // " ]" and "}"
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i == listEnd) {
            EXPECT_EQ(after[i], R"(  {"template": "Objects/Plant"})");
            continue;
        }
        const std::string& want = expected[i < listEnd ? i : i - 1];
        // The entry before the new one now ends with a comma.
        EXPECT_EQ(after[i], i + 1 == listEnd ? want + "," : want) << "line " << i;
    }
    EXPECT_EQ(engine::SceneSaver::CheckLoads(SceneFile("Level_1"), "Level_1.json"), "");
}

TEST_F(SaveFidelityTest, KeysTypedAtTheirDefaultStayWhileTheyAreStillTheDefault) {
    // The grid's centre point is typed at [0, 0, 0]: moving another point keeps it so.
    ASSERT_TRUE(editor_.Open("Level_1"));
    engine::SceneObject* corner = nullptr;
    for (engine::SceneObject* object : editor_.Objects())
        if (object->transform().position() == glm::vec3(-2, 0, -2)) corner = object;
    ASSERT_NE(corner, nullptr);
    ASSERT_TRUE(editor_.Move(*corner, {-2.5f, 0, -2}));
    ASSERT_EQ(editor_.Save(), "");
    const std::string saved = ReadText(SceneFile("Level_1"));
    EXPECT_NE(
        saved.find(
            R"({"template": "Grid/Point", "name": "Point 4", "id": "a11", "position": [0, 0, 0]})"),
        std::string::npos)
        << saved;
    EXPECT_NE(
        saved.find(
            R"({"template": "Grid/Point", "name": "Point 6", "id": "a20", "position": [-2.5, 0, -2]})"),
        std::string::npos)
        << saved;
    EXPECT_NE(saved.find(R"("floorMask": [10])"), std::string::npos) << saved;
}

}  // namespace
