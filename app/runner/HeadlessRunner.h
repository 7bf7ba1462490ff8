#pragma once
// Plays one scene of the build list without a window, at the fixed headless step, then
// quits as a player would (every scene unloaded) and can report the run as one JSON line.
// With autoplay the autoplayer gives the input and may end the run early.
#include <functional>
#include <glm/vec2.hpp>
#include <iosfwd>

#include "app/runner/FrameProfile.h"
#include "app/runner/RunnerOptions.h"

class FrameInputSource;
class RunSession;

class HeadlessRunner {
  public:
    // What a front end without a window plays when no scene is named.
    static constexpr const char* defaultScene = "Sandbox";

    // Writes each frame's input; none (the default): frames with no input, or the
    // autoplayer's when the options ask for it. Not owned. A replay writes its own input
    // and leaves the source unused. A source that has finished ends the run.
    void SetInputSource(FrameInputSource* source) { input_ = source; }
    // Called after the last frame, while the scene still stands (a test reads the world).
    void SetBeforeQuit(std::function<void()> callback) { beforeQuit_ = std::move(callback); }

    // Carries out the options' action; returns the process exit code: 0 done, 1 the run
    // could not be set up or its recording not written, 2 the scene is missing or not in the build
    // list. The summary goes to `out` as its last line; what is wrong with the request goes to
    // `err`. Log lines go wherever the log is sent.
    int Run(const RunnerOptions& options, std::ostream& out, std::ostream& err);

  private:
    // The frames of the run: the replay's, or `input`'s (none: frames with nothing touched)
    // at the fixed step; `screen` ends as the last frame's. Returns their step times.
    static FrameProfile PlayFrames(const RunnerOptions& options, RunSession& session,
                                   FrameInputSource* input, glm::ivec2& screen);
    // --edit: the scene opened for editing, each frame one editor update.
    int RunEditing(const RunnerOptions& options, RunSession& session, std::ostream& out,
                   std::ostream& err);

    FrameInputSource* input_ = nullptr;
    std::function<void()> beforeQuit_;
};
