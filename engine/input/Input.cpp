/*
 * Replaces the shared input frame, or ages it by one uneventful frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::SetFrame(InputFrame frame) {
    current_ = std::move(frame);
}

void Input::ClearEdges() {
    InputFrame& frame = current_.get();
    frame.primaryWentDown = false;
    frame.primaryWentUp = false;
    // Ended touches must go first: once relabelled Stationary they would pass for fingers still
    // down.
    std::erase_if(frame.touches, [](const Touch& touch) {
        return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : frame.touches)
        touch.phase = TouchPhase::Stationary;
}

}  // namespace engine
