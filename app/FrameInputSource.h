#pragma once
// Writes the input of each frame of a run just before the frame is stepped: a recording
// being replayed, a scripted test. A run without one steps frames in which nothing is touched.
class FrameInputSource {
  public:
    virtual ~FrameInputSource() = default;
    // Before frame `index` of the run (0 for the first), after the screen size is written.
    virtual void WriteFrame(int index) = 0;
};
