/*
 * Runs the headless runner in the calling process and turns its exit code and captured text into
 * one result with a parsed summary, and builds the options for a seeded autoplay run that reports
 * such a summary.
 */
#include "tests/app/InProcessRun.h"

#include <sstream>

#include "app/runner/HeadlessRunner.h"

namespace apptest {

RunOutcome RunInProcess(const RunnerOptions& options) {
    HeadlessRunner runner;
    std::ostringstream out, err;
    RunOutcome run;
    run.code = runner.Run(options, out, err);
    std::string text = out.str();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // Without a line break the search gives npos, and adding 1 wraps it to 0, so a single line is
    // parsed whole.
    run.summary = nlohmann::json::parse(text.substr(text.rfind('\n') + 1), nullptr, false);
    run.err = err.str();
    return run;
}

RunnerOptions AutoplayOptions(const std::string& scene, int levels) {
    RunnerOptions options;
    options.headless = true;
    options.autoplay = true;
    options.scene = scene;
    options.levels = levels;
    options.frames = RunnerOptions::autoplayFrames;
    options.seed = 99;
    options.summary = true;
    return options;
}

}  // namespace apptest
