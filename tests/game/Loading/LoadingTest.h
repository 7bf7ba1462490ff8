#pragma once
// Base fixture of the loader, advert and screen tests: the loader's fixture scenes
// (tests/scenes/loader), the game's types registered, and helpers to boot, find objects
// and press buttons.
#include <string>
#include <string_view>
#include <vector>

#include "tests/testkit/SceneTest.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

class Loader;

namespace loadingtest {

class LoadingTest : public testkit::SceneTest {
  protected:
    // The frames after which a boot is over at the headless step: the splash starts its
    // fade a second in, is hidden on its 61st step, and takes the cover with it.
    static constexpr int kBootFrames = 125;

    void SetUp() override;

    // Opens the launch scene, as the game does when it starts.
    static void Boot();
    static void BootAndSettle();
    // The loaded scenes by name, in load order (the persistent scene left out).
    static std::vector<std::string> LoadedScenes();
    static std::string ActiveScene();
    // An object by name anywhere in the loaded scenes or the persistent one, active or not.
    static engine::SceneObject* Find(std::string_view name);
    static engine::SceneObject& Get(std::string_view name);
    static Loader& TheLoader();
    // Presses and releases the pointer over the middle of the button, as a finger does.
    static void Click(const engine::Button& button);
    static void Tap(glm::vec2 screen);
    // The captured lines, of any level, that start with `prefix`.
    static std::vector<std::string> LinesStartingWith(std::string_view prefix);
};

}  // namespace loadingtest
