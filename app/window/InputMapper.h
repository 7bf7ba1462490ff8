#pragma once
// Turns the window's mouse and finger events into the engine's input of each frame: pixels
// from the bottom left of the drawable, the primary button's edges, touches with phases.
//
// Events arrive between frames and are gathered until the next frame takes them. A press
// and its release inside one frame are spread over two frames (down in this one, up in the
// next), so that the game sees every press begin before it ends.
#include <SDL_events.h>
#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

#include "engine/input/Input.h"

class InputMapper {
  public:
    // The window's size in its own coordinates (what mouse events use) and in drawable
    // pixels (what the engine uses); they differ on high-density displays.
    void SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    // Where the game's screen starts in the drawable (bars beside a portrait frame): the
    // pointer is given from there.
    void SetFrameOffset(glm::ivec2 offset) { frameOffset_ = offset; }

    // Mouse button, mouse motion and finger events; every other event is ignored.
    void Handle(const SDL_Event& event);
    // Lets go of everything: the window lost the focus, so no release would arrive.
    void ReleaseAll();

    // The input of the frame about to run, built from what arrived since the last call.
    engine::InputFrame TakeFrame();

  private:
    struct Finger {
        SDL_FingerID sdlId = 0;
        int fingerId = 0;
        glm::vec2 position{0.0f};
        bool began = false;     // since the last frame
        bool moved = false;     // since the last frame
        bool ended = false;     // lifted since the last frame
        bool canceled = false;  // lost since the last frame
    };

    glm::vec2 FromWindow(float x, float y) const;
    glm::vec2 FromNormalized(float x, float y) const;
    Finger* Find(SDL_FingerID id);
    int FreeFingerId() const;

    glm::vec2 windowSize_{1.0f};
    glm::vec2 drawableSize_{1.0f};
    glm::vec2 frameOffset_{0.0f};

    glm::vec2 pointer_{0.0f};
    bool held_ = false;
    bool wentDown_ = false;
    bool wentUp_ = false;
    bool upOwed_ = false;  // a release that waits for the next frame
    std::vector<Finger> fingers_;
};
