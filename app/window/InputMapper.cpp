/*
 * Collects SDL mouse and finger events between frames and hands them over as one input state per
 * frame. Handle updates the state as events arrive; TakeFrame copies it out, clears the one-frame
 * edges and drops the fingers whose end it has reported. A press and release within the same frame
 * are spread over two, so that a quick tap is not lost. Positions are converted on arrival with
 * the sizes and frame offset set at that time, so a later resize does not move them.
 */
#include "app/window/InputMapper.h"

#include <algorithm>

#include <glm/common.hpp>

void InputMapper::SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // At least 1, because FromWindow divides by the window size and a size may come in as 0.
    windowSize_ = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    drawableSize_ = glm::max(glm::vec2(drawableSize), glm::vec2(1.0f));
}

// The centre of the pixel under a window coordinate, with y turned to count from the bottom.
glm::vec2 InputMapper::FromWindow(float x, float y) const {
    // The drawable can have more pixels than the window. With a window of 400 x 800 and a drawable
    // of 800 x 1600, the scale is 2 and window point (10, 0) becomes (21, 1599) before the frame
    // offset is taken off.
    const glm::vec2 scale = drawableSize_ / windowSize_;
    return glm::vec2((x + 0.5f) * scale.x, drawableSize_.y - (y + 0.5f) * scale.y) - frameOffset_;
}

// Finger events come in 0..1 across the window, from the top left.
glm::vec2 InputMapper::FromNormalized(float x, float y) const {
    return glm::vec2(std::clamp(x, 0.0f, 1.0f) * drawableSize_.x,
                     (1.0f - std::clamp(y, 0.0f, 1.0f)) * drawableSize_.y) -
           frameOffset_;
}

InputMapper::Finger* InputMapper::Find(SDL_FingerID id) {
    for (Finger& finger : fingers_)
        if (finger.sdlId == id && !finger.ended && !finger.canceled) return &finger;
    return nullptr;
}

// Fingers are numbered as a phone numbers them: the smallest number no finger down uses.
int InputMapper::FreeFingerId() const {
    int id = 0;
    // An ended finger keeps its number until TakeFrame drops it. With 0 and 2 in the list, the
    // next finger gets 1.
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const Finger& finger) { return finger.fingerId == id; }))
        ++id;
    return id;
}

void InputMapper::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            pointer_ =
                FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            pointer_ =
                FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // A further press while the button is held gives no second down edge.
            if (!held_) {
                held_ = true;
                wentDown_ = true;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            pointer_ =
                FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (!held_) break;
            // Pressed in this same frame: the release shows in the next one.
            if (wentDown_) {
                // held_ stays true, so the coming frame shows the button both held and gone down.
                upOwed_ = true;
            } else {
                held_ = false;
                wentUp_ = true;
            }
            break;
        case SDL_FINGERDOWN: {
            // A repeated down event for a finger already tracked is ignored.
            if (Find(event.tfinger.fingerId)) break;
            Finger finger;
            finger.sdlId = event.tfinger.fingerId;
            finger.fingerId = FreeFingerId();
            finger.position = FromNormalized(event.tfinger.x, event.tfinger.y);
            finger.began = true;
            fingers_.push_back(finger);
            break;
        }
        case SDL_FINGERMOTION:
            if (Finger* finger = Find(event.tfinger.fingerId)) {
                finger->position = FromNormalized(event.tfinger.x, event.tfinger.y);
                finger->moved = true;
            }
            break;
        case SDL_FINGERUP:
            if (Finger* finger = Find(event.tfinger.fingerId)) {
                finger->position = FromNormalized(event.tfinger.x, event.tfinger.y);
                finger->ended = true;
            }
            break;
        default:
            break;
    }
}

// Lets go of everything without waiting for SDL's release events. The mouse follows the same rule
// as a normal release: a press not yet reported is shown first and its release is owed. Cancelled
// fingers are no longer found by Find, so their later motion and up events have no effect.
void InputMapper::ReleaseAll() {
    if (held_ && !wentDown_) {
        held_ = false;
        wentUp_ = true;
    } else if (held_) {
        upOwed_ = true;
    }
    for (Finger& finger : fingers_)
        if (!finger.ended) finger.canceled = true;
}

engine::InputFrame InputMapper::TakeFrame() {
    engine::InputFrame frame;
    frame.pointer = pointer_;
    frame.primaryHeld = held_;
    frame.primaryWentDown = wentDown_;
    frame.primaryWentUp = wentUp_;
    // The edges are cleared after being copied, so each press or release is reported in one frame.
    wentDown_ = false;
    wentUp_ = false;
    // Has to come after the copy and the clearing: it prepares the next frame. After a quick tap
    // this frame reports held and down, the next one not held and up.
    if (upOwed_) {
        upOwed_ = false;
        held_ = false;
        wentUp_ = true;
    }

    std::vector<Finger> kept;
    for (Finger& finger : fingers_) {
        engine::Touch touch{finger.fingerId, finger.position, engine::TouchPhase::Stationary};
        bool gone = false;
        // Checked first, so a touch starts with Began even if it has already moved, ended or been
        // cancelled. Its position is the latest one received.
        if (finger.began) {
            // Its end, if it came already, is reported next frame.
            touch.phase = engine::TouchPhase::Began;
        } else if (finger.canceled) {
            touch.phase = engine::TouchPhase::Canceled;
            gone = true;
        } else if (finger.ended) {
            touch.phase = engine::TouchPhase::Ended;
            gone = true;
        } else if (finger.moved) {
            touch.phase = engine::TouchPhase::Moved;
        }
        frame.touches.push_back(touch);
        // The ended and canceled flags are left set, so a finger that began and ended in one frame
        // is kept now and reported as Ended in the next.
        finger.began = false;
        finger.moved = false;
        if (!gone) kept.push_back(finger);
    }
    fingers_ = std::move(kept);
    return frame;
}
