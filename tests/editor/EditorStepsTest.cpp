// The editor's steps, each one undoable: a long run of every kind undone and redone through
// the same scene dumps, the steps the file format cannot say refused at once, what the
// hierarchy steps save, the designer operations, and the selection kept across undo.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/JsonDocument.h"
#include "game/Utils/ChildrenPrefixer.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "tests/editor/EditorFixture.h"

using com::bramvik::tools::GridSystem::Grid;
using com::bramvik::tools::GridSystem::GridObject;
using com::bramvik::tools::GridSystem::GridPoint;

namespace {

class EditorStepsTest : public editortest::EditorFixture {
  protected:
    engine::SceneObject& At(const std::string& path) const {
        engine::SceneObject* object = editor_.Find(path);
        if (!object) throw std::runtime_error("nothing at " + path);
        return *object;
    }
    engine::SceneObject& PointAt(glm::vec3 position) const {
        for (engine::SceneObject* object : editor_.Objects())
            if (object->GetComponent<GridPoint>() && object->transform().position() == position)
                return *object;
        throw std::runtime_error("no point there");
    }
    Grid& TheGrid() const { return *At("Grid").GetComponent<Grid>(); }
    engine::Json Saved(const std::string& name) const {
        return engine::JsonDocument::Load(SceneFile(name), name).root();
    }
};

TEST_F(EditorStepsTest, FifteenStepsOfEveryKindAreUndoneAndRedoneThroughTheSameDumps) {
    ASSERT_TRUE(editor_.Open("Level_1"));
    editor_.Update();
    using Make = std::function<std::string()>;
    const std::vector<std::pair<const char*, Make>> steps = {
        {"rename", [&] { return editor_.Rename(At("Back wall"), "North wall"); }},
        {"deactivate", [&] { return editor_.SetActive(At("HintCanvas"), false); }},
        {"reparent", [&] { return editor_.Reparent(At("Window[1]"), &At("North wall")); }},
        {"duplicate", [&] { return editor_.Duplicate(At("Books [Red Grid]/Book")); }},
        {"delete", [&] { return editor_.Delete(At("Books [Red Grid]/Book[3]")); }},
        {"add from template", [&] { return editor_.AddFromTemplate("Rooms/Window", nullptr); }},
        {"number field", [&] { return editor_.SetField(TheGrid(), "minimumRangeToPoint", 2.5); }},
        {"text field",
         [&] { return editor_.SetField(TheGrid(), "pointCenterTemplate", "Grid/Point"); }},
        {"drag",
         [&] {
             for (int frame = 1; frame <= 3; ++frame) {
                 editor_.Move(At("Window"), {-1.65f + 0.1f * frame, 0, 3});
                 editor_.Update();
             }
             editor_.EndDrag();
             return editor_.lastFault();
         }},
        {"snap",
         [&] {
             return editor_.SnapToPoint(At("Chef"), *PointAt({-2, 0, 2}).GetComponent<GridPoint>());
         }},
        {"add point", [&] { return editor_.RunOperation(TheGrid(), "AddNewPoint"); }},
        {"add point from template",
         [&] { return editor_.RunOperation(TheGrid(), "AddNewPointFromTemplate"); }},
        {"remove point",
         [&] {
             return editor_.RunOperation(*PointAt({0, 0, -2}).GetComponent<GridPoint>(),
                                         "RemovePoint");
         }},
        {"reference field",
         [&] {
             return editor_.SetField(*At("Pizza").GetComponent<GridObject>(), "centerOnStart",
                                     "#" + editor_.PathOf(PointAt({0, 0, 2})));
         }},
        {"reparent back", [&] { return editor_.Reparent(At("North wall/Window"), nullptr, 3); }},
    };
    std::vector<engine::Json> dumps = {Dump()};
    for (const auto& [what, step] : steps) {
        ASSERT_EQ(step(), "") << what;
        editor_.Update();  // the window's frame after it
        dumps.push_back(Dump());
        EXPECT_NE(Difference(dumps.back(), dumps[dumps.size() - 2]), "")
            << what << " changed nothing";
    }
    EXPECT_EQ(At("Pizza").GetComponent<GridObject>()->centerOnStart->transform().position(),
              glm::vec3(0, 0, 2));

    for (std::size_t i = steps.size(); i > 0; --i) {
        ASSERT_TRUE(editor_.Undo()) << steps[i - 1].first;
        editor_.Update();
        EXPECT_EQ(Difference(dumps[i - 1], Dump()), "") << "undo of " << steps[i - 1].first;
    }
    EXPECT_FALSE(editor_.Undo());
    EXPECT_FALSE(editor_.unsaved());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ASSERT_TRUE(editor_.Redo()) << steps[i].first;
        editor_.Update();
        EXPECT_EQ(Difference(dumps[i + 1], Dump()), "") << "redo of " << steps[i].first;
    }
    EXPECT_FALSE(editor_.Redo());
    EXPECT_EQ(editor_.Save(), "");
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(EditorStepsTest, AStepTheFileCannotSayIsRefusedAtOnceAndChangesNothing) {
    ASSERT_TRUE(editor_.Open("Level_1"));
    const engine::Json opened = Dump();
    struct Case {
        const char* what;
        std::function<std::string()> step;
        const char* reason;
    };
    const Case cases[] = {
        {"rename a template's child",
         [&] { return editor_.Rename(At("Living room floor/Slab"), "Stone"); },
         "of the template was removed or renamed"},
        {"delete a template's child", [&] { return editor_.Delete(At("Living room floor/Slab")); },
         "of the template was removed"},
        {"an object under itself",
         [&] {
             return editor_.Reparent(
                 At("Grid"), &At("Grid/" + At("Grid").transform().GetChild(0)->gameObject().name));
         },
         "cannot go under itself"},
        {"an empty name", [&] { return editor_.Rename(At("Grid"), ""); }, "cannot be empty"},
        {"an unknown template", [&] { return editor_.AddFromTemplate("Objects/Nothing", nullptr); },
         "no template 'Objects/Nothing'"},
        {"an operation the component lacks",
         [&] { return editor_.RunOperation(*At("Grid").GetComponent<Grid>(), "GenerateStart"); },
         "offers no operation"},
    };
    for (const Case& c : cases) {
        const std::string reason = c.step();
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        EXPECT_EQ(editor_.lastFault(), reason) << c.what;
        EXPECT_EQ(Difference(opened, Dump()), "") << c.what;
        EXPECT_FALSE(editor_.history().canUndo()) << c.what;
    }
}

TEST_F(EditorStepsTest, AStepDuringADragEndsTheDragAsAStepOfItsOwn) {
    ASSERT_TRUE(editor_.Open("Level_1"));
    const engine::Json opened = Dump();
    ASSERT_TRUE(editor_.Move(At("Pizza"), {1, 0, 1}));
    ASSERT_TRUE(editor_.Move(At("Pizza"), {1.5f, 0, 1}));
    const engine::Json dragged = Dump();
    // Still held by the caller across the drag's end: the chef and its grid object.
    engine::SceneObject& chef = At("Chef");
    ASSERT_EQ(editor_.Rename(chef, "Cook"), "");
    ASSERT_TRUE(editor_.Move(At("Cook"), {-1, 0, 0}));
    ASSERT_EQ(editor_.SetField(*At("Pizza").GetComponent<GridObject>(), "dragCooldown", 0.5), "");
    EXPECT_EQ(editor_.history().nextUndo(), "dragCooldown of Pizza");
    ASSERT_TRUE(editor_.Undo());
    EXPECT_EQ(editor_.history().nextUndo(), "Move Cook");
    ASSERT_TRUE(editor_.Undo());
    ASSERT_TRUE(editor_.Undo());
    EXPECT_EQ(Difference(dragged, Dump()), "");
    ASSERT_TRUE(editor_.Undo());
    EXPECT_EQ(Difference(opened, Dump()), "");
    EXPECT_FALSE(editor_.history().canUndo());
}

TEST_F(EditorStepsTest, AMoveTheFileCannotSayIsRefusedAtTheFirstMove) {
    ASSERT_TRUE(editor_.Open("Level_1"));
    const engine::Json opened = Dump();
    EXPECT_FALSE(editor_.Move(At("Living room floor/Rug"), {1, 0, 0}));
    EXPECT_NE(editor_.lastFault().find("is a template's child"), std::string::npos)
        << editor_.lastFault();
    EXPECT_EQ(Difference(opened, Dump()), "");
    editor_.EndDrag();
    EXPECT_FALSE(editor_.history().canUndo());
}

TEST_F(EditorStepsTest, PlacementsStayPlacementsAndADeletedPointLeavesNoHoleInASavedList) {
    ASSERT_TRUE(editor_.Open("Level_1"));
    editor_.Update();  // the grid lists its points
    ASSERT_EQ(TheGrid().gridPoints.size(), 9u);
    ASSERT_EQ(editor_.Duplicate(At("Pizza")), "");
    EXPECT_EQ(editor_.selected(), &At("Pizza[1]"));
    ASSERT_EQ(editor_.AddFromTemplate("Objects/Plant", &At("Grid")), "");
    EXPECT_EQ(editor_.PathOf(*editor_.selected()), "Grid/Plant");
    ASSERT_EQ(editor_.Delete(PointAt({0, 0, -2})), "");
    ASSERT_EQ(editor_.SetField(TheGrid(), "pointCenterTemplate", "Grid/Point"), "");
    ASSERT_EQ(editor_.RunOperation(TheGrid(), "AddNewPointFromTemplate"), "");
    ASSERT_EQ(editor_.Save(), "");

    const engine::Json objects = Saved("Level_1")["objects"];
    int pizzas = 0;
    for (const engine::Json& entry : objects) {
        if (entry.value("template", "") == "Objects/Pizza") pizzas++;
        if (entry.value("name", "") != "Grid") continue;
        const engine::Json& list = entry["components"][0]["gridPoints"];
        ASSERT_EQ(list.size(), 9u) << list;  // one deleted, one added
        for (const engine::Json& point : list)
            EXPECT_TRUE(point.is_string()) << list;
        const engine::Json& children = entry["children"];
        ASSERT_GE(children.size(), 2u);
        EXPECT_EQ(children[children.size() - 2].value("template", ""), "Objects/Plant");
        EXPECT_FALSE(children[children.size() - 2].contains("components"));
        // The operation's point is a placement of the grid's template, not a copy of it.
        EXPECT_EQ(children.back().value("template", ""), "Grid/Point") << children.back();
        EXPECT_FALSE(children.back().contains("components")) << children.back();
    }
    EXPECT_EQ(pizzas, 2);  // the copy is a placement too, with no id of the original's
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(EditorStepsTest, TheSelectionIsKeptByPathAcrossUndoAndRedo) {
    ASSERT_TRUE(editor_.Open("Level_1"));
    editor_.Select(&At("Chef"));
    ASSERT_EQ(editor_.Rename(At("Chef"), "Cook"), "");
    EXPECT_EQ(editor_.selected(), &At("Cook"));
    // Undo makes the scene anew: the selection is the object of the path it had before.
    ASSERT_TRUE(editor_.Undo());
    EXPECT_EQ(editor_.selected(), &At("Chef"));
    ASSERT_TRUE(editor_.Redo());
    EXPECT_EQ(editor_.selected(), &At("Cook"));
    // A deleted selection is none; its undo selects it again.
    ASSERT_EQ(editor_.Delete(At("Cook")), "");
    EXPECT_EQ(editor_.selected(), nullptr);
    ASSERT_TRUE(editor_.Undo());
    EXPECT_EQ(editor_.selected(), &At("Cook"));
}

TEST_F(EditorStepsTest, TheDesignerOperationsAreStepsOfTheirOwn) {
    // A prefixer over a few children, written into the copied sandbox scene.
    WriteText(SceneFile("Sandbox"), R"({"objects": [
  {"name": "Shelf", "components": [{"type": "ChildrenPrefixer", "prefix": "_B"}], "children": [
    {"name": "Cup"}, {"name": "Plate", "children": [{"name": "Fork"}]}]}
]})");
    ASSERT_TRUE(editor_.Open("Sandbox"));
    auto& prefixer = *At("Shelf").GetComponent<ChildrenPrefixer>();
    EXPECT_EQ(LevelEditor::Operations(prefixer),
              (std::vector<std::string>{"AddPrefix", "RemovePrefix"}));
    ASSERT_EQ(editor_.RunOperation(prefixer, "AddPrefix"), "");
    EXPECT_NE(editor_.Find("Shelf/Plate_B/Fork_B"), nullptr);
    EXPECT_EQ(editor_.history().nextUndo(), "AddPrefix on Shelf");
    ASSERT_TRUE(editor_.Undo());
    EXPECT_NE(editor_.Find("Shelf/Plate/Fork"), nullptr);

    ASSERT_TRUE(editor_.Open("Terrace"));
    engine::SceneObject& generator = At("Generator");
    ASSERT_EQ(LevelEditor::Operations(*generator.components().back()),
              std::vector<std::string>{"GenerateStart"});
    const std::size_t before = At("Terrace").transform().childCount();
    ASSERT_EQ(editor_.RunOperation(*generator.components().back(), "GenerateStart"), "");
    EXPECT_GT(At("Terrace").transform().childCount(), before);
    ASSERT_TRUE(editor_.Undo());
    EXPECT_EQ(At("Terrace").transform().childCount(), before);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
