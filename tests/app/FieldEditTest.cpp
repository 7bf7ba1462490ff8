// An edit of every kind of registered field, through the level editor's core, on a copy of
// the data fixtures: each edit changes the scene, undo puts it back exactly, redo makes it
// again, and the saved scene loads again as edited.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/editor/LevelEditor.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/tween/Ease.h"
#include "tests/app/TempFolder.h"
#include "tests/engine/data/DataTestTypes.h"
#include "tests/testkit/SceneDump.h"
#include "tests/testkit/SceneTest.h"

using datatest::Holder;

namespace {

// A registered field's name and a change to it. The change must leave a value that differs from
// the one in the Basic scene, or the edited dump would equal the opened one and the test would
// fail.
struct FieldCase {
    const char* field;
    std::function<void(Holder&, engine::SceneObject& crate)> change;
};

// Gives each case its own copy of the data fixtures, so that saving writes into a temporary folder
// and neither the source tree nor another case sees the edit.
class FieldEditTest : public testkit::SceneTest, public ::testing::WithParamInterface<FieldCase> {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        datatest::RegisterDataTestTypes();
        std::filesystem::copy(MOODGRID_TEST_SCENES_DIR "/data", folder_.path() / "data",
                              std::filesystem::copy_options::recursive);
        // Must come before the first Open, so that the scene is loaded from the copy and not from
        // the fixtures.
        engine::Resources::SetAssetsRoot(folder_.path() / "data");
    }
    void TearDown() override {
        // The editor is a member and outlives TearDown, so its scene is closed by hand before the
        // base fixture takes its own state down.
        editor_.Close();
        SceneTest::TearDown();
    }
    engine::SceneObject& Root(const std::string& name) const {
        for (engine::Transform* root : editor_.scene()->roots())
            if (root->gameObject().name == name) return root->gameObject();
        throw std::runtime_error("no root " + name);
    }
    // Dumps the whole scene, so a comparison also catches an edit or an undo that disturbs another
    // object.
    engine::Json Dump() const { return testkit::SceneDump(*editor_.scene()); }

    // Declared before the editor and so destroyed after it: the folder is still there while the
    // editor goes.
    apptest::TempFolder folder_;
    LevelEditor editor_;
};

TEST_P(FieldEditTest, AnEditIsUndoneRedoneAndSavedAsMade) {
    ASSERT_TRUE(editor_.Open("Basic"));
    const engine::Json opened = Dump();
    Holder& holder = *Root("Holder").GetComponent<Holder>();
    engine::SceneObject& crate = Root("Crate");
    ASSERT_TRUE(editor_.Edit(holder, GetParam().field, [&](engine::Component& component) {
        GetParam().change(static_cast<Holder&>(component), crate);
    }));
    const engine::Json edited = Dump();
    EXPECT_NE(edited, opened);

    ASSERT_TRUE(editor_.Undo());
    EXPECT_EQ(Dump(), opened);
    ASSERT_TRUE(editor_.Redo());
    EXPECT_EQ(Dump(), edited);

    ASSERT_EQ(editor_.Save(), "");
    ASSERT_TRUE(editor_.Open("Basic"));
    EXPECT_EQ(Dump(), edited);
    EXPECT_EQ(Errors(), 0u);
}

using Crate = engine::SceneObject;
// One case for each kind of field. The field name also becomes the test's name, so it must be
// unique and made of letters, digits and underscores. The hook case takes a listener away, so the
// fixture's onFire needs at least one to begin with.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, FieldEditTest,
    ::testing::Values(
        FieldCase{"int", [](Holder& h, Crate&) { h.count = -7; }},
        FieldCase{"float", [](Holder& h, Crate&) { h.speed = 0.125f; }},
        FieldCase{"bool", [](Holder& h, Crate&) { h.flag = false; }},
        FieldCase{"string", [](Holder& h, Crate&) { h.label = "new \"label\""; }},
        FieldCase{"vector",
                  [](Holder& h, Crate&) {
                      h.offset = {1.5f, -2, 0.25f};
                  }},
        FieldCase{"colour",
                  [](Holder& h, Crate&) {
                      h.tint = {0, 0.5f, 1, 1};
                  }},
        FieldCase{"layerMask", [](Holder& h, Crate&) { h.mask.value = 1u << 3; }},
        FieldCase{"enum", [](Holder& h, Crate&) { h.mode = datatest::Mode::Slow; }},
        FieldCase{"easeEnum", [](Holder& h, Crate&) { h.ease = engine::Ease::InOutSine; }},
        FieldCase{"objectReference",
                  [](Holder& h, Crate& c) { h.target = &c.transform().GetChild(0)->gameObject(); }},
        FieldCase{"componentReference", [](Holder& h, Crate&) { h.peer = &h; }},
        FieldCase{"referenceList",
                  [](Holder& h, Crate& c) {
                      // Points at two different objects, the holder's own among them, so the order
                      // and identity of the entries both have to survive.
                      h.points = {&c.transform(), &h.transform()};
                  }},
        FieldCase{"asset", [](Holder& h, Crate&) { h.settings = nullptr; }},
        FieldCase{"record",
                  [](Holder& h, Crate& c) {
                      // Sets a number and a reference together, so both parts of the record are
                      // put to the test.
                      h.record = {11, &c};
                  }},
        FieldCase{"recordList",
                  [](Holder& h, Crate&) {
                      // Grows the list by one and leaves the new record's second member at its
                      // default.
                      h.records.push_back({3, {}});
                  }},
        FieldCase{"hook", [](Holder& h, Crate&) { h.onFire.listeners.pop_back(); }}),
    [](const auto& info) { return std::string(info.param.field); });

}  // namespace
