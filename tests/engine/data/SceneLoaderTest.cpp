#include "engine/data/SceneLoader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Scene.h"
#include "engine/data/BuildList.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "tests/engine/data/DataTestTypes.h"
#include "tests/testkit/SceneTest.h"
#include "tests/testkit/UniqueName.h"

using datatest::Holder;
using engine::LoadSceneMode;
using engine::SceneManager;
using engine::SceneObject;

namespace {

class SceneLoaderTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        datatest::RegisterDataTestTypes();
        engine::Resources::SetAssetsRoot(MOODGRID_TEST_SCENES_DIR "/data");
    }
    // Looks at root objects only, so a child such as the lid has to be reached through its parent.
    // It returns a reference and therefore throws when no root matches, which fails the test at
    // once.
    static SceneObject& Find(const std::string& name) {
        for (auto* root : SceneManager::GetActiveScene()->roots())
            if (root->gameObject().name == name) return root->gameObject();
        throw std::runtime_error("no root " + name);
    }
};

TEST_F(SceneLoaderTest, SceneAndTemplateInstanceLoadIntoObjectsFieldsAndReferences) {
    SceneManager::LoadNow("Basic", LoadSceneMode::Single);
    EXPECT_EQ(Errors(), 0u);
    SceneObject& holderObject = Find("Holder");
    SceneObject& crate = Find("Crate");
    Holder& holder = *holderObject.GetComponent<Holder>();

    EXPECT_EQ(holderObject.tag, "Player");
    EXPECT_EQ(holderObject.layer(), 8);
    EXPECT_EQ(holderObject.transform().position(), glm::vec3(1, 2, 3));
    // The angle goes through a rotation and back, so it is compared with a tolerance, unlike the
    // position and scale.
    EXPECT_NEAR(holderObject.transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(holderObject.transform().localScale(), glm::vec3(2));
    ASSERT_EQ(holderObject.transform().childCount(), 1);
    SceneObject& child = holderObject.transform().GetChild(0)->gameObject();
    EXPECT_FALSE(child.activeSelf());

    EXPECT_EQ(holder.count, 3);
    EXPECT_FLOAT_EQ(holder.speed, 2.5f);
    EXPECT_TRUE(holder.flag);
    EXPECT_EQ(holder.label, "hello");
    EXPECT_EQ(holder.offset, glm::vec3(0.5f, 0, -1));
    // Alpha is written as a byte in the file: 128 becomes 128 / 255, about 0.502, not 0.5.
    EXPECT_NEAR(holder.tint.w, 128 / 255.0f, 1e-6);
    // Layer 31 is the top bit of a 32-bit mask, where a signed shift could go wrong; layer 9 shows
    // that neighbours of a set bit stay clear.
    EXPECT_TRUE(holder.mask.Contains(8) && holder.mask.Contains(31) && !holder.mask.Contains(9));
    EXPECT_EQ(holder.mode, datatest::Mode::Fast);
    EXPECT_EQ(holder.ease, engine::Ease::OutBack);
    EXPECT_EQ(holder.target.get(), &crate);
    EXPECT_EQ(holder.peer.get(), crate.GetComponent<Holder>());  // an object id, a component field
    ASSERT_EQ(holder.points.size(), 2u);
    EXPECT_EQ(holder.points[0].get(), &crate.transform());
    EXPECT_EQ(holder.points[1].get(), &child.transform());  // "#holder/Child"
    ASSERT_NE(holder.settings, nullptr);
    EXPECT_EQ(holder.settings->level, 7);
    EXPECT_EQ(holder.record.amount, 4);
    EXPECT_EQ(holder.record.target.get(), &crate);
    ASSERT_EQ(holder.records.size(), 2u);
    EXPECT_EQ(holder.records[1].amount, 2);

    // The template instance: placed, overridden, and its inner reference pointing at its
    // own lid rather than the template's.
    Holder& crateHolder = *crate.GetComponent<Holder>();
    SceneObject& lid = crate.transform().GetChild(0)->gameObject();
    EXPECT_EQ(crate.transform().position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(crateHolder.count, 9);
    EXPECT_EQ(crateHolder.label, "crate");
    EXPECT_EQ(crateHolder.target.get(), &lid);
    // The holder's peer is the crate and the crate's peer is the holder, so references can only be
    // resolved once both objects exist.
    EXPECT_EQ(crateHolder.peer.get(), &holder);
    EXPECT_EQ(lid.GetComponent<Holder>()->label, "lid");

    // The hook calls registered methods with their arguments.
    holderObject.SetActive(false);
    // The holder was switched off just before, and the last check finds it on again, so the hook
    // also reaches SetActive. The crate starts with bumps and added at 0; one Invoke gives one
    // Bump and one Add of 5.
    holder.onFire.Invoke();
    EXPECT_EQ(crateHolder.bumps, 1);
    EXPECT_EQ(crateHolder.added, 5);
    EXPECT_TRUE(holderObject.activeSelf());
}

TEST_F(SceneLoaderTest, InstantiateRemapsReferencesInsideTheCopyAndKeepsThoseOutside) {
    SceneManager::LoadNow("Basic", LoadSceneMode::Single);
    SceneObject& crate = Find("Crate");
    Holder& original = *crate.GetComponent<Holder>();
    // The file leaves this reference for the test to set; it points at the root of the tree being
    // copied, while target points at a child, so both depths are covered.
    original.record.target = &crate;  // a reference inside a record, into the tree

    SceneObject& copy = engine::Instantiate(crate);
    Holder& copied = *copy.GetComponent<Holder>();
    SceneObject& copiedLid = copy.transform().GetChild(0)->gameObject();
    EXPECT_NE(&copy, &crate);
    EXPECT_EQ(copied.target.get(), &copiedLid);         // inside: into the copy
    EXPECT_EQ(copied.record.target.get(), &copy);       // inside a record too
    // The peer is the Holder on another root, which has no counterpart in the copy, so the pointer
    // stays the same.
    EXPECT_EQ(copied.peer.get(), original.peer.get());  // outside: kept
    EXPECT_EQ(copied.count, 9);
    EXPECT_EQ(copiedLid.GetComponent<Holder>()->label, "lid");
    EXPECT_EQ(copy.transform().position(), crate.transform().position());
}

// Each bad file gives one error line naming the file and the line or the field.
struct BadFile {
    const char* name;
    const char* text;  // nullptr: the file is missing
    const char* expected;
};

// SceneLoaderTest already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class BadFileTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, GivesOneLineWithFileAndPlace) {
    const auto root =
        std::filesystem::temp_directory_path() / testkit::UniqueName("moodgrid-badfile");
    std::filesystem::create_directories(root / "Scenes");
    std::ofstream(root / "Scenes" / "BuildList.json") << R"({"scenes": ["Level_3"]})";
    if (GetParam().text) std::ofstream(root / "Scenes" / "Level_3.json") << GetParam().text;
    std::filesystem::create_directories(root / "Resources" / "Settings");
    std::ofstream(root / "Resources" / "Settings" / "OtherType.json")
        << R"({"type": "OtherSettings"})";
    engine::Resources::SetAssetsRoot(root);
    datatest::RegisterDataTestTypes();

    engine::Scene* scene = SceneManager::LoadNow("Level_3", LoadSceneMode::Single);
    std::filesystem::remove_all(root);

    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(Errors(), 1u) << (engine::Log::Captured().empty() ? ""
                                                                : engine::Log::Captured()[0].text);
    EXPECT_TRUE(engine::Log::CapturedContains(GetParam().expected))
        << engine::Log::Captured()[0].text;
}

const BadFile kBadFiles[] = {
    {"SyntaxError", "{\"objects\": [\n  {\"name\": \"Oops\", }\n]}",
     "Scenes/Level_3.json: line 2, column 20: syntax error"},
    {"WrongType",
     "{\"objects\": [\n  {\"name\": \"Chef\",\n   \"components\": [{\"type\": \"Holder\",\n     "
     "\"speed\": \"fast\"}]}\n]}",
     "Scenes/Level_3.json:4: objects/Chef/Holder/speed: expected a number"},
    {"UnknownField",
     "{\"objects\": [{\"name\": \"Chef\", \"components\": [{\"type\": \"Holder\", \"sped\": 1}]}]}",
     "Scenes/Level_3.json:1: objects/Chef/Holder/sped: Holder has no field 'sped'"},
    {"UnknownComponent",
     "{\"objects\": [{\"name\": \"Chef\",\n \"components\": [{\"type\": \"Nope\"}]}]}",
     "Scenes/Level_3.json:2: objects/Chef/Nope: unknown component type 'Nope'"},
    {"DanglingReference",
     "{\"objects\": [{\"name\": \"Chef\", \"components\": [{\"type\": \"Holder\", \"target\": "
     "\"#ghost\"}]}]}",
     "objects/Chef/Holder/target: no object or component has the id 'ghost'"},
    {"AssetOfAnotherType",
     "{\"objects\": [{\"name\": \"Chef\", \"id\": \"chef\", \"components\": [{\"type\": "
     "\"Holder\", "
     "\"settings\": \"Settings/OtherType\"}]}]}",
     "objects/Chef/Holder/settings: the asset is of another type"},
    {"UnreadableFile", nullptr, "Scenes/Level_3.json: cannot be read"},
    // Out of even a double's range: the parser's own error, which used to escape every catch.
    {"NumberOutOfEveryRange",
     "{\"objects\": [{\"name\": \"Chef\",\n \"components\": [{\"type\": \"Holder\", "
     "\"speed\": 1e309}]}]}",
     "Scenes/Level_3.json: line 2, column 45: the number 1e309 is out of range"},
    {"FloatOutOfRange",
     "{\"objects\": [{\"name\": \"Chef\",\n \"components\": [{\"type\": \"Holder\", "
     "\"speed\": 1e39}]}]}",
     "Scenes/Level_3.json:2: objects/Chef/Holder/speed: the number 1e+39 is out of range"},
    {"WholeNumberOutOfRange",
     "{\"objects\": [{\"name\": \"Chef\",\n \"components\": [{\"type\": \"Holder\", "
     "\"count\": 18446744073709551615}]}]}",
     "objects/Chef/Holder/count: the number 18446744073709551615 is out of range"},
    {"NestedPastTheLimit",
     "{\"objects\": [{\"name\": \"Chef\", \"children\": "
     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
     "[[[",
     "Scenes/Level_3.json: line 1, column 168: nested deeper than 128 levels"},
    {"NameNotAText", "{\"objects\": [{\"name\": [0, 0]}]}",
     "Scenes/Level_3.json:1: objects/(unnamed)/name: expected a text"},
};

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder of data files written for one test, removed after it.
class DataFolder {
  public:
    DataFolder()
        : root_(std::filesystem::temp_directory_path() /
                testkit::UniqueName("moodgrid-datafolder")) {
        std::filesystem::create_directories(root_ / "Scenes");
        Write("Scenes/BuildList.json", R"({"scenes": ["Level_3"]})");
        engine::Resources::SetAssetsRoot(root_);
    }
    ~DataFolder() { std::filesystem::remove_all(root_); }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

TEST_F(SceneLoaderTest, ATemplateThatUsesItselfIsAnErrorNamingTheCycle) {
    DataFolder folder;
    folder.Write("Templates/Loop/A.json",
                 R"({"object": {"name": "A", "children": [{"template": "Loop/B"}]}})");
    folder.Write("Templates/Loop/B.json",
                 R"({"object": {"name": "B", "children": [{"template": "Loop/A"}]}})");
    folder.Write("Scenes/Level_3.json", R"({"objects": [{"template": "Loop/A"}]})");

    SceneManager::LoadNow("Level_3", LoadSceneMode::Single);
    EXPECT_TRUE(engine::Log::CapturedContains(
        "Templates/Loop/A.json: the template uses itself: Loop/A -> Loop/B -> Loop/A"))
        << (engine::Log::Captured().empty() ? "" : engine::Log::Captured()[0].text);
    // The rest of what could be built stands: A, and B inside it.
    ASSERT_EQ(SceneManager::GetActiveScene()->roots().size(), 1u);
    EXPECT_EQ(Find("A").transform().childCount(), 1);
}

TEST_F(SceneLoaderTest, AFifoInPlaceOfASceneIsRefusedAtOnce) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node makes no FIFOs";
#endif
    DataFolder folder;
    ASSERT_EQ(::mkfifo((folder.root() / "Scenes" / "Level_3.json").c_str(), 0644), 0);
    engine::Scene* scene = SceneManager::LoadNow("Level_3", LoadSceneMode::Single);
    ASSERT_NE(scene, nullptr);  // an empty scene, and the game goes on
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(engine::Log::CapturedContains("Scenes/Level_3.json: is a FIFO"));
}

TEST_F(SceneLoaderTest, ResourcesAreSharedAndPathsOutsideTheFolderAreRefused) {
    auto* probe = engine::Resources::Load<datatest::ProbeSettings>("Settings/Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe, engine::Resources::Load<datatest::ProbeSettings>("Settings/Probe"));
    EXPECT_EQ(probe->name, "probe");
    EXPECT_EQ(engine::Resources::Load<datatest::ProbeSettings>("Settings/OtherType"), nullptr);
    EXPECT_EQ(engine::Resources::Load("Settings/Nothing"), nullptr);
    EXPECT_EQ(Errors(), 0u);

    // A link that leads out of the folder is refused like ".." and absolute paths.
    const auto outside =
        std::filesystem::temp_directory_path() / testkit::UniqueName("moodgrid-outside");
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "Secret.json") << R"({"type": "ProbeSettings", "level": 1})";
    const auto link = std::filesystem::path(MOODGRID_TEST_SCENES_DIR "/data/Resources/Escape");
    std::filesystem::remove(link);
    std::filesystem::create_directory_symlink(outside, link);
    for (const char* path :
         {"../Scenes/BuildList", "/etc/passwd", "Settings/../../Scenes/BuildList", "Escape/Secret"})
        EXPECT_EQ(engine::Resources::Load(path), nullptr) << path;
    std::filesystem::remove(link);
    std::filesystem::remove_all(outside);
    EXPECT_EQ(Errors(), 4u);
    EXPECT_TRUE(engine::Log::CapturedContains("refused the path 'Escape/Secret'"));
}

}  // namespace

namespace {

TEST_F(SceneLoaderTest, ChildrenOfOneNameUnderAnIdAreFineUntilAReferenceUsesTheirPath) {
    const engine::JsonDocument document = engine::JsonDocument::Parse(
        R"({"objects": [
          {"name": "Shelf", "id": "shelf", "children": [{"name": "Pot"}, {"name": "Pot"}, {"name": "Lid"}]},
          {"name": "H", "components": [{"type": "Holder", "target": "#shelf/Lid"}]}
        ]})",
        "Shelf.json");
    engine::Scene& scene = engine::World::Get().CreateScene("Shelf");
    engine::World::Get().BeginBatch();
    // Build runs between BeginBatch and EndBatch, and EndBatch is handed the roots that Build
    // returned.
    const auto roots = engine::SceneLoader::Build(document, scene);
    engine::World::Get().EndBatch(roots);
    EXPECT_EQ(Errors(), 0u);
    ASSERT_EQ(roots.size(), 2u);
    // The two Pots share the path "#shelf/Pot", but nothing refers to it, so they do no harm and
    // Lid still resolves.
    EXPECT_EQ(roots[1]->GetComponent<Holder>()->target->name, "Lid");

    const engine::JsonDocument ambiguous = engine::JsonDocument::Parse(
        R"({"objects": [
          {"name": "Shelf", "id": "shelf", "children": [{"name": "Pot"}, {"name": "Pot"}]},
          {"name": "H", "components": [{"type": "Holder", "target": "#shelf/Pot"}]}
        ]})",
        "Ambiguous.json");
    engine::World::Get().BeginBatch();
    // Build is an argument, so it finishes before EndBatch is entered. The scene already holds a
    // "shelf" from the first document, yet the only error is about Pot: ids are matched within one
    // document.
    engine::World::Get().EndBatch(engine::SceneLoader::Build(ambiguous, scene));
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(engine::Log::CapturedContains("'#shelf/Pot' names more than one object"));
}

}  // namespace
