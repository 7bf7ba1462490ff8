#include "tests/editor/EditorFixture.h"

#include <fstream>
#include <sstream>

#include "app/runner/SceneDump.h"
#include "engine/data/Resources.h"
#include "game/RegisterGame.h"

namespace editortest {

void EditorFixture::SetUp() {
    SceneTest::SetUp();
    RegisterGame();
    std::filesystem::copy(MOODGRID_ASSETS_DIR, Assets(), std::filesystem::copy_options::recursive);
    engine::Resources::SetAssetsRoot(Assets());
}

void EditorFixture::TearDown() {
    editor_.Close();
    engine::Resources::SetAssetsRoot(MOODGRID_ASSETS_DIR);
    SceneTest::TearDown();
}

std::filesystem::path EditorFixture::Original(const std::string& name) {
    return std::filesystem::path(MOODGRID_ASSETS_DIR) / "Scenes" / (name + ".json");
}

std::string EditorFixture::ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void EditorFixture::WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

engine::Json EditorFixture::Dump() {
    return SceneDump::Read();
}

std::string EditorFixture::Difference(const engine::Json& a, const engine::Json& b) {
    if (a == b) return {};
    const std::string patch = engine::Json::diff(a, b).dump();
    return patch.size() > 1500 ? patch.substr(0, 1500) + "..." : patch;
}

}  // namespace editortest
