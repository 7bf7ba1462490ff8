#pragma once
// The editor on a copy of the game's assets (so that saves and hot reloads may write), with
// every game type registered and the log captured.
#include <filesystem>
#include <string>

#include "app/editor/LevelEditor.h"
#include "engine/data/JsonDocument.h"
#include "tests/app/TempFolder.h"
#include "tests/testkit/SceneTest.h"

namespace editortest {

class EditorFixture : public testkit::SceneTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The copied assets folder, and a file in it.
    std::filesystem::path Assets() const { return folder_.path() / "assets"; }
    std::filesystem::path SceneFile(const std::string& name) const {
        return Assets() / "Scenes" / (name + ".json");
    }
    // The game's own file, as the repository has it.
    static std::filesystem::path Original(const std::string& name);
    static std::string ReadText(const std::filesystem::path& file);
    static void WriteText(const std::filesystem::path& file, const std::string& text);
    // The world as the runner's scene dump gives it.
    static engine::Json Dump();
    // Empty when the two are equal, else the start of the patch from `a` to `b`.
    static std::string Difference(const engine::Json& a, const engine::Json& b);

    apptest::TempFolder folder_;
    LevelEditor editor_;
};

}  // namespace editortest
