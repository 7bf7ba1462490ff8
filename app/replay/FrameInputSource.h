#pragma once
// Writes the input of each frame of a run just before the frame is stepped: a scripted
// test, the autoplayer. A run without one steps frames in which nothing is touched.
class FrameInputSource {
  public:
    virtual ~FrameInputSource() = default;
    // Before frame `index` of the run (0 for the first), after the screen size is written.
    virtual void WriteFrame(int index) = 0;
    // True once the source has nothing more to play: the run ends before the frame it
    // was asked to write last, which is then not stepped.
    virtual bool Finished() const { return false; }
};
