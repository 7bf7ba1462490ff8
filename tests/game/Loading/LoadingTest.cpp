/*
 * Boots the loader's fixture scenes and gives tests a view of the result: scenes, objects by name,
 * captured log lines and pointer taps. SetUp has to come before Boot, since it registers the
 * game's types and sets the folder the scenes are read from. The lookups cache nothing and read
 * the engine's global state at the time of each call.
 */
#include "tests/game/Loading/LoadingTest.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/RegisterGame.h"
#include "game/Utils/Loader.h"
#include "tests/testkit/ScriptedPointer.h"

namespace loadingtest {

void LoadingTest::SetUp() {
    SceneTest::SetUp();
    RegisterGame();
    // The macro is joined to the folder name at compile time, so it must be a string literal. A
    // derived fixture can set another root after this call.
    engine::Resources::SetAssetsRoot(MOODGRID_TEST_SCENES_DIR "/loader");
}

void LoadingTest::Boot() {
    engine::SceneManager::LoadNow("Boot", engine::LoadSceneMode::Single);
}

void LoadingTest::BootAndSettle() {
    Boot();
    Step(kBootFrames);
}

std::vector<std::string> LoadingTest::LoadedScenes() {
    std::vector<std::string> names;
    for (const auto& scene : engine::World::Get().scenes())
        names.push_back(scene->name());
    return names;
}

std::string LoadingTest::ActiveScene() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

// Looks at transforms only, so an object is compared once and not once per component. The visitor
// returns false to stop, so of several objects with one name the first visited wins.
engine::SceneObject* LoadingTest::Find(std::string_view name) {
    engine::SceneObject* found = nullptr;
    engine::World::Get().VisitComponents(true, [&](engine::Component& component) {
        if (dynamic_cast<engine::Transform*>(&component) && component.gameObject().name == name)
            found = &component.gameObject();
        return found == nullptr;
    });
    return found;
}

engine::SceneObject& LoadingTest::Get(std::string_view name) {
    engine::SceneObject* found = Find(name);
    if (!found) throw std::runtime_error("no object named " + std::string(name));
    return *found;
}

Loader& LoadingTest::TheLoader() {
    return Loader::instance.get().Require();
}

void LoadingTest::Click(const engine::Button& button) {
    Tap(button.GetComponent<engine::RectTransform>()->ScreenRect().center());
}

void LoadingTest::Tap(glm::vec2 screen) {
    testkit::ScriptedPointer::Press(screen);
    testkit::ScriptedPointer::Release();
}

// Returns copies in the order of capture; a prefix found further inside a line does not count.
std::vector<std::string> LoadingTest::LinesStartingWith(std::string_view prefix) {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : engine::Log::Captured())
        if (line.text.starts_with(prefix)) lines.push_back(line.text);
    return lines;
}

}  // namespace loadingtest
