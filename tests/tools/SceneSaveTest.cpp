// The game's own scenes saved back as an editor saves them: each one, unedited, loads again
// as the same scene; a level with its pizza moved to another start point saves as a
// placement that differs from the original only there, keeps its comment, and still passes
// the content check, the autoplayer's win included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/BuildList.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SceneSaver.h"
#include "game/RegisterGame.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "tests/testkit/SceneDump.h"
#include "tests/testkit/TextFile.h"
#include "tools/contentcheck/ContentCheck.h"

using com::bramvik::tools::GridSystem::GridObject;
using com::bramvik::tools::GridSystem::GridPoint;

namespace {

namespace fs = std::filesystem;

using testkit::ReadTextFile;

class SceneSaveTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        engine::Log::Silence();
        copy_ = fs::temp_directory_path() / ("moodgrid-save-" + std::to_string(::getpid()));
        fs::remove_all(copy_);
        fs::copy(MOODGRID_ASSETS_DIR, copy_, fs::copy_options::recursive);
        engine::Engine::Start();
        RegisterGame();
        engine::Resources::SetAssetsRoot(copy_);
        engine::Resources::UnloadAll();
        engine::BuildList::Reload();
        engine::World::Get().Reset();
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::Log::StopCapture();
        engine::Resources::SetAssetsRoot(MOODGRID_ASSETS_DIR);
        engine::Resources::UnloadAll();
        engine::BuildList::Reload();
        engine::Log::ToStderr();
        fs::remove_all(copy_);
    }
    fs::path File(const std::string& scene) const { return copy_ / "Scenes" / (scene + ".json"); }
    // The scene as the editor holds it: built, with nothing of the game run.
    engine::Scene& Open(const std::string& scene) {
        engine::World& world = engine::World::Get();
        world.Reset();
        const engine::JsonDocument document =
            engine::JsonDocument::Load(File(scene), "Scenes/" + scene + ".json");
        EXPECT_TRUE(document.ok()) << document.error();
        engine::Scene& built = world.CreateScene(scene);
        world.BeginBatch();
        engine::SceneLoader::Build(document, built);
        world.EndBatch({});
        return built;
    }
    std::string Save(const engine::Scene& scene) {
        const fs::path file = File(scene.name());
        return engine::SceneSaver::Save(scene, file,
                                        engine::SceneSaver::LeadingComment(ReadTextFile(file)));
    }
    static std::size_t Errors() { return engine::Log::CapturedCount(engine::LogLevel::Error); }

    fs::path copy_;
};

TEST_P(SceneSaveTest, AnUneditedSceneSavesAndLoadsAgainAsTheSameScene) {
    const std::string name = GetParam();
    const engine::Json before = testkit::SceneDump(Open(name));
    ASSERT_EQ(Errors(), 0u);
    ASSERT_EQ(Save(*engine::World::Get().scenes().front()), "");
    EXPECT_EQ(testkit::SceneDump(Open(name)), before);
    EXPECT_EQ(Errors(), 0u);
    EXPECT_TRUE(ReadTextFile(File(name)).starts_with("// "));
}

INSTANTIATE_TEST_SUITE_P(GameScenes, SceneSaveTest,
                         ::testing::Values("Level_1", "Level_5", "Level_10", "Level_X", "GameScene",
                                           "Boot", "Design", "Dummy", "DummyBoot"),
                         [](const auto& info) { return std::string(info.param); });

class LevelEditSaveTest : public SceneSaveTest {};

TEST_F(LevelEditSaveTest, APizzaMovedToAnotherStartPointSavesAsThePlacementWithThatOverride) {
    const std::string original = ReadTextFile(File("Level_1"));
    engine::Scene& level = Open("Level_1");
    const engine::Json before = testkit::SceneDump(level);
    GridObject* pizza = nullptr;
    GridPoint* corner = nullptr;  // two points from Chef: the level is not won at its start
    engine::World::Get().VisitComponents(true, [&](engine::Component& component) {
        if (component.gameObject().name == "Pizza")
            if (auto* object = dynamic_cast<GridObject*>(&component)) pizza = object;
        if (auto* point = dynamic_cast<GridPoint*>(&component))
            if (point->transform().position() == glm::vec3(2, 0, 2)) corner = point;
        return true;
    });
    ASSERT_TRUE(pizza && corner);
    pizza->centerOnStart = corner;
    const engine::Json edited = testkit::SceneDump(level);
    ASSERT_EQ(Save(level), "");

    const std::string saved = ReadTextFile(File("Level_1"));
    EXPECT_TRUE(saved.starts_with(engine::SceneSaver::LeadingComment(original)));
    // The pizza is still one placement line, now with the new start point among its overrides.
    const std::size_t at = saved.find(R"({"template": "Objects/Pizza")");
    ASSERT_NE(at, std::string::npos) << saved;
    const std::string line = saved.substr(at, saved.find('\n', at) - at);
    EXPECT_NE(line.find(R"("set": {"GridObject": {"centerOnStart": "#a02")"), std::string::npos)
        << line;
    // Loaded again it is the edited level, and it differs from the original in that one field.
    const engine::Json reloaded = testkit::SceneDump(Open("Level_1"));
    EXPECT_EQ(reloaded, edited);
    ASSERT_EQ(reloaded.size(), before.size());
    int differing = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (reloaded[i] != before[i]) {
            ++differing;
            EXPECT_EQ(reloaded[i]["path"], "Pizza");
        }
    EXPECT_EQ(differing, 1);
    EXPECT_EQ(Errors(), 0u);

    // The saved copy is sound content: it loads with no fault and the autoplayer wins it.
    ContentCheck check(copy_);
    int faults = 0;
    std::string said;
    for (const ContentCheck::Finding& finding : check.Run()) {
        faults += finding.fault ? 1 : 0;
        said += finding.file + ": " + finding.text + "\n";
    }
    EXPECT_EQ(faults, 0) << said;
}

}  // namespace
