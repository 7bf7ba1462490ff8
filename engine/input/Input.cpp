#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Statics.h"

namespace engine {
namespace {

Static<InputFrame> current;

}  // namespace

glm::vec2 Input::mousePosition() {
    return current.get().pointer;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && current.get().primaryHeld;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && current.get().primaryWentDown;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && current.get().primaryWentUp;
}
int Input::touchCount() {
    return static_cast<int>(current.get().touches.size());
}

const Touch& Input::GetTouch(int index) {
    return current.get().touches.at(index);
}

const InputFrame& Input::frame() {
    return current.get();
}
void Input::SetFrame(InputFrame frame) {
    current = std::move(frame);
}

void Input::ClearEdges() {
    InputFrame& frame = current.get();
    frame.primaryWentDown = false;
    frame.primaryWentUp = false;
    std::erase_if(frame.touches, [](const Touch& touch) {
        return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : frame.touches)
        touch.phase = TouchPhase::Stationary;
}

}  // namespace engine
