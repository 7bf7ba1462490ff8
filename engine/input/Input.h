#pragma once
// Pointer and touch state of the current frame. The front end (or a test) writes it
// before each frame; components read it. Positions are screen pixels, origin at the
// bottom left.
#include <glm/vec2.hpp>

#include <vector>

#include "engine/core/Statics.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

struct InputFrame {
    glm::vec2 pointer{0.0f};
    bool primaryHeld = false;
    bool primaryWentDown = false;  // this frame
    bool primaryWentUp = false;    // this frame
    std::vector<Touch> touches;
};

class Input {
  public:
    // Button 0 is the primary button; the others are never pressed on a phone.
    // Inline: every draggable asks each frame.
    static glm::vec2 mousePosition() { return current_.get().pointer; }
    static bool GetMouseButton(int button) { return button == 0 && current_.get().primaryHeld; }
    static bool GetMouseButtonDown(int button) {
        return button == 0 && current_.get().primaryWentDown;
    }
    static bool GetMouseButtonUp(int button) { return button == 0 && current_.get().primaryWentUp; }
    static int touchCount() { return static_cast<int>(current_.get().touches.size()); }
    static const Touch& GetTouch(int index) { return current_.get().touches.at(index); }

    static const InputFrame& frame() { return current_.get(); }
    static void SetFrame(InputFrame frame);
    // Keeps the pointer and what is held, drops this frame's edges and ended touches:
    // what a front end writes for a frame in which nothing happened.
    static void ClearEdges();

  private:
    static inline Static<InputFrame> current_;
};

}  // namespace engine
