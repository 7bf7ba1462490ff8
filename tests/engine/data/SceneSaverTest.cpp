// Saving a loaded scene back: the comment and the ids are kept, a template placement stays
// a placement with only its overrides, an edited scene saves what was edited and loads
// again as it was left, what the format cannot say is refused, and a save never puts a file
// in place that would not load.
#include "engine/data/SceneSaver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/ObjectOrigin.h"
#include "engine/data/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "tests/engine/data/DataTestTypes.h"
#include "tests/testkit/SceneDump.h"
#include "tests/testkit/SceneTest.h"
#include "tests/testkit/TextFile.h"

using datatest::Holder;
using engine::LoadSceneMode;
using engine::SceneManager;
using engine::SceneObject;
using engine::SceneSaver;

namespace {

namespace fs = std::filesystem;

using testkit::ReadTextFile;

// Works on a private copy of the data folder with Basic loaded from it, so a test may overwrite
// the scene file freely. Tests edit the live scene, save it and compare the file's text or a dump
// of the reloaded scene.
class SceneSaverTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        datatest::RegisterDataTestTypes();
        copy_ = fs::temp_directory_path() / ("moodgrid-saver-" + std::to_string(::getpid()));
        // Clears what a stopped run with the same process id may have left, since fs::copy fails
        // on files that already exist.
        fs::remove_all(copy_);
        fs::copy(MOODGRID_TEST_SCENES_DIR "/data", copy_, fs::copy_options::recursive);
        // Must come before the load, so that the scene and its templates are read from the copy.
        engine::Resources::SetAssetsRoot(copy_);
        SceneManager::LoadNow("Basic", LoadSceneMode::Single);
        // A fatal failure in SetUp keeps the test body from running on a scene that is not there.
        ASSERT_EQ(Errors(), 0u);
    }
    void TearDown() override {
        SceneTest::TearDown();
        fs::remove_all(copy_);
    }
    fs::path File() const { return copy_ / "Scenes" / "Basic.json"; }
    static engine::Scene& Active() { return *SceneManager::GetActiveScene(); }
    static SceneObject& Root(const std::string& name) {
        for (auto* root : Active().roots())
            if (root->gameObject().name == name) return root->gameObject();
        throw std::runtime_error("no root " + name);
    }
    static engine::Json Dump() { return testkit::SceneDump(Active()); }
    // Returns an empty string on success and otherwise the fault. The comment is read from the old
    // file as an argument, so it is in hand before Save replaces that file.
    std::string Save() {
        return SceneSaver::Save(Active(), File(), SceneSaver::LeadingComment(ReadTextFile(File())));
    }
    // Replaces the active scene, so references to objects taken before this call must not be used
    // after it.
    engine::Json Reload() {
        SceneManager::LoadNow("Basic", LoadSceneMode::Single);
        EXPECT_EQ(Errors(), 0u);
        return Dump();
    }
    // The last two arguments make bad text throw and let the parser skip comments, which it must,
    // as a saved scene opens with one.
    static engine::Json Parsed(const std::string& text) {
        return engine::Json::parse(text, nullptr, true, true);
    }

    fs::path copy_;
};

TEST_F(SceneSaverTest,
       AnUneditedSceneSavesToAFileThatLoadsAsTheSameSceneKeepingCommentAndPlacement) {
    const engine::Json before = Dump();
    const std::string comment = SceneSaver::LeadingComment(ReadTextFile(File()));
    ASSERT_EQ(Save(), "");
    const std::string saved = ReadTextFile(File());
    EXPECT_TRUE(saved.starts_with(comment)) << saved;
    EXPECT_TRUE(saved.starts_with("// A small scene of every kind of field")) << saved;
    // The ".saving" file is the one written first; after a good save it must be gone.
    EXPECT_FALSE(fs::exists(File().string() + ".saving"));

    // The crate is still a placement: the template, its own place and only its overrides.
    const engine::Json objects = Parsed(saved)["objects"];
    ASSERT_EQ(objects.size(), 2u);
    const engine::Json crate = objects[1];
    EXPECT_EQ(crate["template"], "Parts/Crate");
    EXPECT_EQ(crate["id"], "crate");
    EXPECT_EQ(crate["position"], engine::Json::parse("[4, 0, 0]"));
    EXPECT_FALSE(crate.contains("children"));
    EXPECT_FALSE(crate.contains("components"));
    // The crate's label and its reference to its own lid come from the template, so neither is
    // listed. Keys name the component type, with the child's path in front for a child:
    // "Lid/Holder".
    EXPECT_EQ(crate["set"], engine::Json::parse(R"({"Holder": {"count": 9,
              "peer": "#holderComponent"}, "Lid/Holder": {"label": "lid"}})"));
    // Plain objects list only what differs from a fresh object.
    EXPECT_EQ(objects[0]["components"][0]["speed"], 2.5);
    // The count of hook calls is not a registered field, so the saver cannot know of it.
    EXPECT_FALSE(objects[0]["components"][0].contains("bumps"));
    EXPECT_FALSE(objects[0]["children"][0].contains("position"));

    EXPECT_EQ(Reload(), before);
}

TEST_F(SceneSaverTest, EditsAreSavedAndLoadAgainAsTheyWereLeft) {
    // The reference taken to lid below stays valid, because nothing is reloaded until the final
    // Reload.
    Root("Crate").transform().SetLocalPosition({5, 0, 1.5f});
    engine::Transform& lid = *Root("Crate").transform().Find("Lid");
    lid.gameObject().GetComponent<Holder>()->label = "a new lid";
    Holder& holder = *Root("Holder").GetComponent<Holder>();
    // As a double, 0.22f is about 0.2199999988; the file must hold the short form that reads back
    // as the same float.
    holder.speed = 0.22f;
    holder.target = &lid.gameObject();  // into the placement: by the placement's id and path
    // An object added as the editor adds one, with nothing of a file behind it, and referred to.
    SceneObject& added = engine::World::Get().CreateObject("New marker", nullptr, &Active());
    // A reference in a file needs an id, and this object has none. The saver makes one from its
    // name: "New marker" becomes "newMarker".
    Root("Crate").GetComponent<Holder>()->target = &added;
    // A second placement of the crate, as the editor adds one from the template.
    SceneObject& second = *engine::Instantiate("Parts/Crate", nullptr, &Active());
    // Marks the copy as a placement of the template, so it is saved as overrides and not as a
    // plain object with all its parts.
    engine::ObjectOrigin::SetTemplate(second, "Parts/Crate");
    second.name = "Crate 2";
    second.GetComponent<Holder>()->count = 2;
    // Taken before the save, so a save that altered the live scene could not hide it from the
    // comparison.
    const engine::Json edited = Dump();

    ASSERT_EQ(Save(), "");
    const std::string saved = ReadTextFile(File());
    EXPECT_NE(saved.find("\"speed\": 0.22,"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"target\": \"#crate/Lid\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("{\"name\": \"New marker\", \"id\": \"newMarker\"}"), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("\"Lid/Holder\": {\"label\": \"a new lid\"}"), std::string::npos) << saved;
    // The second crate has no id, since nothing refers to it, and no position, since it stands
    // where the template puts it.
    EXPECT_NE(
        saved.find(
            R"({"template": "Parts/Crate", "name": "Crate 2", "set": {"Holder": {"count": 2}}})"),
        std::string::npos)
        << saved;
    EXPECT_EQ(Reload(), edited);
}

// A placement can override fields of a template's child, but cannot remove it, move it or add
// components to it. Save must then name the object at fault and write nothing.
TEST_F(SceneSaverTest, WhatAFileCannotSayIsRefusedAndTheFileIsLeftAsItWas) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        const char* fault;
    };
    const Case cases[] = {
        {"a template's child removed",
         [] {
             engine::Component::DestroyImmediate(
                 Root("Crate").transform().Find("Lid")->gameObject());
         },
         "'Crate/Lid' of the template was removed"},
        {"a template's child moved",
         [] {
             Root("Crate").transform().Find("Lid")->SetLocalPosition({0, 1, 0});
         },
         "'Crate/Lid' is a template's child"},
        {"a component added to a template's child",
         [] {
             Root("Crate").transform().Find("Lid")->gameObject().AddComponent<datatest::Recorder>();
         },
         "a Recorder cannot be added to it"},
        {"a reference out of the scene",
         [] {
             engine::Scene& other = engine::World::Get().CreateScene("Other");
             Root("Holder").GetComponent<Holder>()->target =
                 &engine::World::Get().CreateObject("Elsewhere", nullptr, &other);
         },
         "a reference to 'Elsewhere' leads out of the scene"},
    };
    const std::string original = ReadTextFile(File());
    for (const Case& c : cases) {
        // Loads afresh for each case, so one case's edit cannot cause the next one's fault.
        SceneManager::LoadNow("Basic", LoadSceneMode::Single);
        c.edit();
        const std::string fault = Save();
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
        EXPECT_EQ(ReadTextFile(File()), original) << c.what;
        EXPECT_FALSE(fs::exists(File().string() + ".saving")) << c.what;
    }
}

TEST_F(SceneSaverTest, AWrittenFileThatWouldNotLoadNeverReplacesTheOldOne) {
    // Two objects that claim one id, as a stale record of a file might say.
    engine::ObjectOrigin::SetId(Root("Holder").transform().GetChild(0)->gameObject(), "crate");
    const std::string original = ReadTextFile(File());
    const std::string fault = Save();
    EXPECT_NE(fault.find("Basic.json: the written scene does not load: "), std::string::npos)
        << fault;
    EXPECT_EQ(ReadTextFile(File()), original);
    EXPECT_FALSE(fs::exists(File().string() + ".saving"));
    EXPECT_EQ(Active().name(), "Basic");  // the check's scene is gone again
    EXPECT_EQ(engine::World::Get().scenes().size(), 1u);
}

// Needs no fixture, as LeadingComment works on text alone.
TEST(SceneSaverComment, TheLeadingCommentIsTheCommentLinesBeforeTheFirstBrace) {
    // Blank lines between comment lines and leading spaces are kept as they stand, so saving does
    // not reformat them. A comment after the first brace is not part of the result, and empty text
    // gives an empty comment.
    const std::pair<const char*, const char*> cases[] = {
        {"// one\n// two\n{\"objects\": []}\n", "// one\n// two\n"},
        {"// one\n\n// two\n{}", "// one\n\n// two\n"},
        {"  // indented\n{}", "  // indented\n"},
        {"{\"objects\": []} // after\n", ""},
        {"", ""},
    };
    for (const auto& [text, comment] : cases)
        EXPECT_EQ(SceneSaver::LeadingComment(text), comment) << text;
}

}  // namespace
