// Hot reload, headless. In play: a changed level file restarts the level through the
// loader (as its restart does: the advert counter counts it) or, with no loader, loads the
// scene again; a file that no longer loads leaves the level running as it was and says
// where it fails. In the editor: a change on disk is reported once (never our own save),
// and reloading it is one undoable step; a broken file is refused with its place.
#include "app/editor/LevelHotReload.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/scenes/SceneManager.h"
#include "game/Utils/Loader.h"
#include "tests/editor/EditorFixture.h"

namespace {

class HotReloadTest : public editortest::EditorFixture {
  protected:
    // Level_1's file with one text replaced.
    std::string Level(const std::string& from, const std::string& to) const {
        std::string text = ReadText(Original("Level_1"));
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    }
    void Rewrite(const std::string& text) const {
        WriteText(SceneFile("Level_1"), text);
        // A time past the watcher's last look, however coarse the clock.
        std::filesystem::last_write_time(
            SceneFile("Level_1"),
            std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++writes_));
    }
    // Frames of play with the hot reload polled before each, as the window does, until it
    // acts; whether it did within `frames`.
    bool PlayUntilReload(LevelHotReload& reload, int frames) const {
        for (int frame = 0; frame < frames; ++frame) {
            const bool acted = reload.Update(engine::Time::headlessStep);
            Step();
            if (acted) return true;
        }
        return false;
    }
    static engine::SceneObject* Hint() {
        engine::Scene* level = engine::World::Get().FindScene("Level_1");
        if (!level) return nullptr;
        for (engine::Transform* root : level->roots())
            if (root->gameObject().name == "HintCanvas") return &root->gameObject();
        return nullptr;
    }
    mutable int writes_ = 0;
};

TEST_F(HotReloadTest, AChangedSceneLoadsAgainAndABrokenOneKeepsRunningAsItWas) {
    // As a `--scene Level_1` run has it: inside the game scene, with no loader.
    engine::SceneManager::LoadNow("GameScene", engine::LoadSceneMode::Single);
    engine::SceneManager::LoadNow("Level_1", engine::LoadSceneMode::Additive);
    LevelHotReload reload;
    Step(10);
    EXPECT_FALSE(PlayUntilReload(reload, 60));  // nothing changed

    Rewrite(Level(R"({"name": "HintCanvas")", R"({"name": "HintCanvas", "layer": 5)"));
    ASSERT_TRUE(PlayUntilReload(reload, 60));  // within a second of play
    Step();
    ASSERT_NE(Hint(), nullptr);
    EXPECT_EQ(Hint()->layer(), 5);
    EXPECT_EQ(reload.reloads(), 1);
    EXPECT_EQ(Errors(), 0u);

    const engine::SceneObject* running = Hint();
    Rewrite(Level(R"("floorMask": [10])", R"("floorMask": "ten")"));
    EXPECT_FALSE(PlayUntilReload(reload, 60));
    Step(5);
    EXPECT_EQ(Hint(), running);  // the same objects go on
    EXPECT_EQ(reload.reloads(), 1);
    EXPECT_NE(reload.lastFault().find("Scenes/Level_1.json:"), std::string::npos)
        << reload.lastFault();
    EXPECT_NE(reload.lastFault().find("Grid/Grid/floorMask: expected a layer mask"),
              std::string::npos)
        << reload.lastFault();
    EXPECT_TRUE(engine::Log::CapturedContains("Hot reload: Scenes/Level_1.json:"));
    EXPECT_TRUE(engine::Log::CapturedContains("; the level goes on as it was"));
}

TEST_F(HotReloadTest, InTheGameTheLevelRestartsAsTheLoadersRestartDoes) {
    engine::Preferences::OpenTemporary();
    engine::SceneManager::LoadNow("Boot", engine::LoadSceneMode::Single);
    Step(200);  // past the splash, the game scene and Level_1 loaded
    ASSERT_NE(engine::World::Get().FindScene("Level_1"), nullptr);
    ASSERT_NE(engine::World::Get().FindScene("GameScene"), nullptr);
    const int adCounter = engine::Preferences::GetInt(Loader::PREFS_ADCOUNTER, 0);
    LevelHotReload reload;
    Step();
    Rewrite(Level(R"({"name": "HintCanvas")", R"({"name": "HintCanvas", "layer": 5)"));
    ASSERT_TRUE(PlayUntilReload(reload, 60)) << reload.lastFault();
    EXPECT_TRUE(Loader::IsRestarted());
    EXPECT_EQ(engine::Preferences::GetInt(Loader::PREFS_ADCOUNTER, 0), adCounter + 1);
    Step(120);
    ASSERT_NE(Hint(), nullptr);
    EXPECT_EQ(Hint()->layer(), 5);
    EXPECT_NE(engine::World::Get().FindScene("GameScene"), nullptr);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(HotReloadTest, TheEditorHearsOfAChangeOnDiskOnceAndReloadsItAsOneStep) {
    ASSERT_TRUE(editor_.Open("Level_1"));
    auto polls = [&](double seconds) {
        int heard = 0;
        for (double t = 0; t < seconds; t += 0.05)
            heard += editor_.FileChangedOnDisk(0.05) ? 1 : 0;
        return heard;
    };
    ASSERT_EQ(editor_.Rename(*editor_.Find("Chef"), "Cook"), "");
    ASSERT_EQ(editor_.Save(), "");
    EXPECT_EQ(polls(2.0), 0);  // our own save

    Rewrite(Level(R"({"name": "HintCanvas")", R"({"name": "Hints")"));
    EXPECT_EQ(polls(2.0), 1);
    ASSERT_EQ(editor_.ReloadFromDisk(), "");
    EXPECT_NE(editor_.Find("Hints"), nullptr);
    EXPECT_NE(editor_.Find("Chef"), nullptr);  // the file's, not our edit
    EXPECT_EQ(editor_.history().nextUndo(), "Reload Level_1 from disk");
    EXPECT_FALSE(editor_.unsaved());  // the scene is the file's
    ASSERT_TRUE(editor_.Undo());
    EXPECT_TRUE(editor_.unsaved());
    EXPECT_NE(editor_.Find("Cook"), nullptr);
    EXPECT_NE(editor_.Find("HintCanvas"), nullptr);
    ASSERT_TRUE(editor_.Redo());

    const engine::Json before = Dump();
    Rewrite(Level(R"("floorMask": [10])", R"("floorMask": "ten")"));
    EXPECT_EQ(polls(2.0), 1);
    const std::string refused = editor_.ReloadFromDisk();
    EXPECT_NE(refused.find("Scenes/Level_1.json:"), std::string::npos) << refused;
    EXPECT_NE(refused.find("floorMask"), std::string::npos) << refused;
    EXPECT_EQ(Difference(before, Dump()), "");
}

}  // namespace
