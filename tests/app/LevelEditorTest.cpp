// The level editor's core on a copy of the game's assets: Level_1 opened for editing, the
// pizza's start point changed and the pizza moved as undoable actions (a drag's moves are
// one step), undo and redo, a save that keeps the comment and the placement, and play from
// the edited state with a stop back to it exactly.
#include "app/editor/LevelEditor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneSaver.h"
#include "game/RegisterGame.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "tests/app/TempFolder.h"
#include "tests/testkit/SceneDump.h"
#include "tests/testkit/SceneTest.h"

using com::bramvik::tools::GridSystem::GridObject;
using com::bramvik::tools::GridSystem::GridPoint;

namespace {

class LevelEditorTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        std::filesystem::copy(MOODGRID_ASSETS_DIR, assets_.path() / "assets",
                              std::filesystem::copy_options::recursive);
        engine::Resources::SetAssetsRoot(assets_.path() / "assets");
        ASSERT_TRUE(editor_.Open("Level_1"));
        ASSERT_TRUE(Pizza() && Corner());
        startPath_ = editor_.PathOf(Pizza()->centerOnStart->gameObject());
    }
    // Found again after every step: undo and redo make the scene's objects anew.
    GridObject* Pizza() const {
        engine::SceneObject* object = editor_.Find("Pizza");
        return object ? object->GetComponent<GridObject>() : nullptr;
    }
    GridPoint* Corner() const {
        for (engine::SceneObject* object : editor_.Objects())
            if (auto* point = object->GetComponent<GridPoint>())
                if (point->transform().position() == glm::vec3(2, 0, 2)) return point;
        return nullptr;
    }
    std::string StartPath() const {
        return Pizza()->centerOnStart ? editor_.PathOf(Pizza()->centerOnStart->gameObject()) : "";
    }
    void TearDown() override {
        editor_.Close();
        SceneTest::TearDown();
    }
    engine::Json Dump() const { return testkit::SceneDump(*editor_.scene()); }
    bool SetStartToCorner() {
        GridPoint* corner = Corner();
        return editor_.Edit(*Pizza(), "Start point", [corner](engine::Component& component) {
            static_cast<GridObject&>(component).centerOnStart = corner;
        });
    }

    apptest::TempFolder assets_;
    LevelEditor editor_;
    std::string startPath_;
};

TEST_F(LevelEditorTest, AnEditIsUndoneAndRedoneAndSavedAsThePlacementsOverride) {
    const engine::Json opened = Dump();
    ASSERT_TRUE(SetStartToCorner());
    EXPECT_EQ(Pizza()->centerOnStart.get(), Corner());
    EXPECT_TRUE(editor_.history().unsaved());
    const engine::Json edited = Dump();

    EXPECT_EQ(editor_.history().nextUndo(), "Start point");
    ASSERT_TRUE(editor_.Undo());
    EXPECT_EQ(StartPath(), startPath_);
    EXPECT_EQ(Dump(), opened);
    EXPECT_FALSE(editor_.history().unsaved());
    ASSERT_TRUE(editor_.Redo());
    EXPECT_EQ(Dump(), edited);

    const std::filesystem::path copy = assets_.path() / "Level_1 copy.json";
    ASSERT_EQ(editor_.Save(copy), "");
    EXPECT_FALSE(editor_.history().unsaved());
    const std::string saved = assets_.Read("Level_1 copy.json");
    EXPECT_TRUE(saved.starts_with("// Level 1: the first need.")) << saved;
    // The pizza is still one placement line, now with the new start point among its overrides.
    const std::size_t at = saved.find(R"({"template": "Objects/Pizza")");
    ASSERT_NE(at, std::string::npos) << saved;
    const std::string line = saved.substr(at, saved.find('\n', at) - at);
    EXPECT_NE(line.find(R"("set": {"GridObject": {"centerOnStart": "#a02")"), std::string::npos)
        << line;
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(LevelEditorTest, TheMovesOfOneDragAreOneStepAndANewEditDropsWhatWasUndone) {
    const glm::vec3 from = Pizza()->transform().localPosition();
    for (int step = 1; step <= 5; ++step)
        ASSERT_TRUE(editor_.Move(Pizza()->gameObject(), from + glm::vec3(0.2f * step, 0, 0)));
    editor_.EndDrag();                                            // let go
    ASSERT_TRUE(editor_.Move(Pizza()->gameObject(), {9, 0, 9}));  // a second drag
    ASSERT_TRUE(editor_.Undo());
    EXPECT_EQ(Pizza()->transform().localPosition(), from + glm::vec3(1, 0, 0));
    ASSERT_TRUE(editor_.Undo());
    EXPECT_EQ(Pizza()->transform().localPosition(), from);
    EXPECT_FALSE(editor_.history().canUndo());

    ASSERT_TRUE(editor_.Redo());
    ASSERT_TRUE(SetStartToCorner());
    EXPECT_FALSE(editor_.history().canRedo());  // the second drag is gone
    EXPECT_EQ(Pizza()->transform().localPosition(), from + glm::vec3(1, 0, 0));
}

TEST_F(LevelEditorTest, PlayRunsTheEditedLevelAndStopBringsTheEditedStateBackExactly) {
    ASSERT_TRUE(SetStartToCorner());
    const engine::Json edited = Dump();
    editor_.Play();
    ASSERT_TRUE(editor_.playing());
    EXPECT_FALSE(SetStartToCorner());  // no edits during play
    EXPECT_NE(editor_.Save(), "");
    Step(30);
    // In play the pizza went to its edited start point.
    const GridObject* played = nullptr;
    engine::World::Get().VisitComponents(false, [&](engine::Component& component) {
        if (component.gameObject().name == "Pizza")
            if (auto* object = dynamic_cast<GridObject*>(&component)) played = object;
        return true;
    });
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->transform().position().x, 2.0f);
    EXPECT_EQ(played->transform().position().z, 2.0f);

    editor_.Stop();
    EXPECT_FALSE(editor_.playing());
    EXPECT_EQ(Dump(), edited);
    ASSERT_TRUE(editor_.Undo());  // the history goes on from the edited state
    EXPECT_EQ(StartPath(), startPath_);
}

}  // namespace
