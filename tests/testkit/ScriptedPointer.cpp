/*
 * Plays pointer input by writing one input frame, running one world frame and clearing the edges,
 * so that a press or release is seen for a single frame.
 */
#include "tests/testkit/ScriptedPointer.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace testkit {
namespace {

// The last pointer position, shared by all calls: MoveTo starts from it, and Hold and Release stay
// on it.
glm::vec2 at{0.0f};

void Frame(engine::InputFrame frame) {
    engine::Input::SetFrame(frame);
    engine::World::Get().Frame(engine::Time::headlessStep);
    engine::Input::ClearEdges();
}

}  // namespace

void ScriptedPointer::Press(glm::vec2 screen) {
    at = screen;
    Frame({.pointer = at, .primaryHeld = true, .primaryWentDown = true});
}

void ScriptedPointer::MoveTo(glm::vec2 screen, int frames) {
    const glm::vec2 from = at;
    for (int i = 1; i <= frames; ++i) {
        // From x 0 to 100 in 4 frames this gives 25, 50, 75 and 100. Zero frames leave the pointer
        // where it was.
        at = from + (screen - from) * (static_cast<float>(i) / static_cast<float>(frames));
        Frame({.pointer = at, .primaryHeld = true});
    }
}

void ScriptedPointer::Hold(int frames) {
    for (int i = 0; i < frames; ++i)
        Frame({.pointer = at, .primaryHeld = true});
}

void ScriptedPointer::Release() {
    Frame({.pointer = at, .primaryWentUp = true});
}

void ScriptedPointer::Drag(glm::vec2 from, glm::vec2 to, int frames) {
    Press(from);
    MoveTo(to, frames);
    // Still frames let code that reads the previous frame's position catch up before the release.
    Hold(2);
    Release();
}

glm::vec2 ScriptedPointer::ScreenOf(glm::vec3 world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return glm::vec2(0.0f);
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

void ScriptedPointer::DragWorld(glm::vec3 from, glm::vec3 to, int frames) {
    // Both points are projected before the press, so camera movement during the drag does not
    // shift the target.
    Drag(ScreenOf(from), ScreenOf(to), frames);
}

}  // namespace testkit
