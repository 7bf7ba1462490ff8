// What a designer does first in the editor, through its core as the window drives it: open
// Level_1, drag the pizza onto another point (a move each frame, with the editor's own
// updates between), undo, redo and save into the copied assets. The saved file, parsed,
// differs from the game's only in the pizza's start point (and in the grid's naming and
// listing of its points, which the grid does on the first edit frame), keeps its leading
// comment and its untouched entries' lines, and the autoplayer still wins the level from it.
// Play and stop give the edited state back exactly.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SceneSaver.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "tests/app/Shell.h"
#include "tests/editor/EditorFixture.h"

using com::bramvik::tools::GridSystem::GridObject;
using com::bramvik::tools::GridSystem::GridPoint;

namespace {

class LevelOneEditTest : public editortest::EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ASSERT_TRUE(editor_.Open("Level_1"));
        editor_.Update();  // the window's first frame
    }
    GridObject& Pizza() const { return *editor_.Find("Pizza")->GetComponent<GridObject>(); }
    std::string StartOfPizza() const { return editor_.PathOf(Pizza().centerOnStart->gameObject()); }
    // Drags the pizza in ten frames to just beside `target` and lets it go there.
    std::string DragPizzaTo(glm::vec3 target) {
        const glm::vec3 from = Pizza().transform().position();
        for (int frame = 1; frame <= 10; ++frame) {
            const glm::vec3 at =
                from + (target + glm::vec3(0.3f, 0, -0.2f) - from) * (frame / 10.0f);
            if (!editor_.Move(Pizza().gameObject(), at)) return editor_.lastFault();
            editor_.Update();
        }
        GridPoint* point = editor_.PointNear(Pizza().transform().position(), &Pizza().gameObject());
        if (!point) return "no point near the drop";
        return editor_.SnapToPoint(Pizza().gameObject(), *point);
    }
    static engine::Json Parsed(const std::string& text) {
        const engine::JsonDocument document = engine::JsonDocument::Parse(text, "level");
        EXPECT_TRUE(document.ok()) << document.error();
        return document.root();
    }
};

// The grid's own rewriting on the first edit frame: the names of its points and its list.
void ForgetGridListing(engine::Json& entry) {
    for (engine::Json& component : entry["components"])
        if (component["type"] == "Grid") component.erase("gridPoints");
    for (engine::Json& child : entry["children"])
        child.erase("name");
}

TEST_F(LevelOneEditTest, ThePizzaDraggedOntoAnotherPointIsSavedAsAChangedStartPointOnly) {
    const engine::Json opened = Dump();
    ASSERT_EQ(DragPizzaTo({2, 0, 2}), "");
    const std::string moved = StartOfPizza();
    EXPECT_NE(moved, "Grid/Point 5");  // a12, where the file starts it
    EXPECT_EQ(Pizza().transform().position(), glm::vec3(2, 0, 2));
    const engine::Json dragged = Dump();
    EXPECT_EQ(editor_.history().nextUndo(), "Snap Pizza to " + editor_.Find(moved)->name);

    ASSERT_TRUE(editor_.Undo());  // the drag and the snap are one step
    EXPECT_EQ(Difference(opened, Dump()), "");
    EXPECT_FALSE(editor_.history().canUndo());
    ASSERT_TRUE(editor_.Redo());
    EXPECT_EQ(Difference(dragged, Dump()), "");
    EXPECT_EQ(StartOfPizza(), moved);

    ASSERT_EQ(editor_.Save(), "");
    EXPECT_FALSE(editor_.unsaved());
    const std::string original = ReadText(Original("Level_1"));
    const std::string saved = ReadText(SceneFile("Level_1"));
    EXPECT_TRUE(saved.starts_with(engine::SceneSaver::LeadingComment(original)));
    EXPECT_EQ(engine::SceneSaver::CheckLoads(SceneFile("Level_1"), "Level_1.json"), "");

    engine::Json theirs = Parsed(original)["objects"];
    engine::Json ours = Parsed(saved)["objects"];
    ASSERT_EQ(ours.size(), theirs.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (theirs[i].value("name", "") == "Grid") {
            ForgetGridListing(theirs[i]);
            ForgetGridListing(ours[i]);
        }
        if (theirs[i].value("id", "") == "pizza") {
            // The pose the file gave it stays: only the start point moved.
            EXPECT_NE(ours[i]["set"]["GridObject"]["centerOnStart"], "#a12");
            EXPECT_EQ(ours[i]["set"]["GridObject"]["centerOnStart"], "#a02");
            ours[i]["set"]["GridObject"]["centerOnStart"] = "#a12";
        }
        EXPECT_EQ(ours[i], theirs[i]) << "entry " << i;
    }
    // The entries before the grid's keep their very lines.
    const std::size_t grid = original.find("{\"name\": \"Grid\"");
    ASSERT_NE(grid, std::string::npos);
    EXPECT_EQ(saved.substr(0, grid), original.substr(0, grid));
    EXPECT_EQ(Errors(), 0u);

    // The autoplayer wins the saved level in a run of its own.
    const apptest::ShellOutcome run = apptest::RunShell(
        std::string("'") + MOODGRID_BIN + "' --headless --autoplay --assets '" + Assets().string() +
        "' --level 1 --levels 1 --seed 3 --summary 2>/dev/null");
    ASSERT_EQ(run.code, 0) << run.output;
    const std::size_t last = run.output.rfind('\n', run.output.size() - 2);
    const nlohmann::json summary = nlohmann::json::parse(
        run.output.substr(last == std::string::npos ? 0 : last + 1), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << run.output;
    EXPECT_EQ(summary["levelsWon"], 1);
    EXPECT_EQ(summary["errors"], 0);
}

TEST_F(LevelOneEditTest, PlayRunsTheEditedLevelInsideTheGameSceneAndStopGivesItBackExactly) {
    ASSERT_EQ(DragPizzaTo({2, 0, 2}), "");
    const engine::Json edited = Dump();
    editor_.Play();
    ASSERT_TRUE(editor_.playing());
    EXPECT_FALSE(editor_.Move(Pizza().gameObject(), {0, 0, 0}));  // no edits in play
    EXPECT_NE(editor_.Save(), "");
    Step(90);
    // The level runs with the game scene's systems: the pizza stands on its new start point.
    EXPECT_NE(engine::World::Get().FindScene("GameScene"), nullptr);
    EXPECT_EQ(Pizza().transform().position(), glm::vec3(2, 0, 2));
    EXPECT_EQ(Errors(), 0u);

    editor_.Stop();
    EXPECT_FALSE(editor_.playing());
    EXPECT_EQ(Difference(edited, Dump()), "");
    ASSERT_TRUE(editor_.Undo());  // the history goes on from the edited state
    EXPECT_EQ(StartOfPizza(), "Grid/Point 5");
}

}  // namespace
