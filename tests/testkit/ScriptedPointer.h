#pragma once
// Scripts the player's finger (the primary button) over frames, through the same input
// state the front end writes. Each call steps the frames it describes.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace testkit {

class ScriptedPointer {
  public:
    // Goes down at a screen position (pixels from the bottom left) and steps one frame.
    static void Press(glm::vec2 screen);
    // Held, moving in a straight line to `screen` over `frames` frames.
    static void MoveTo(glm::vec2 screen, int frames = 1);
    // Held still for some frames.
    static void Hold(int frames);
    // Goes up where it is and steps one frame; the frame after carries no edges.
    static void Release();
    // Press at `from`, move to `to` over `frames`, hold a few frames, release.
    static void Drag(glm::vec2 from, glm::vec2 to, int frames = 10);

    // Where a world point shows on the screen, through the main camera.
    static glm::vec2 ScreenOf(glm::vec3 world);
    static void DragWorld(glm::vec3 from, glm::vec3 to, int frames = 10);
};

}  // namespace testkit
