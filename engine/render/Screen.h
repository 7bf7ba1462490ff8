#pragma once
// The size of the screen in pixels. The front end writes it before each frame; cameras and
// layouts read it. Until a front end says otherwise it is a portrait phone, 1080 x 1920, and
// a world reset brings that back.
namespace engine {

class Screen {
  public:
    static constexpr int defaultWidth = 1080;
    static constexpr int defaultHeight = 1920;

    static int width();
    static int height();
    // Sizes below one pixel are raised to one, so that no reader divides by zero.
    static void SetSize(int w, int h);
};

}  // namespace engine
