#include "app/runner/CommandLine.h"

#include <exception>
#include <ostream>

#include "app/runner/HeadlessRunner.h"
#include "app/runner/RunnerOptions.h"

int CommandLine::Main(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
    RunnerOptions::ParseResult parsed = RunnerOptions::Parse(argc, argv);
    if (!parsed.options) {
        err << parsed.error << '\n';
        return 2;
    }
    RunnerOptions options = *parsed.options;

    // This front end has no window (Window::Main hands it only the runs that need none);
    // a run that asks for one here gets the headless runner.
    if (options.action == RunnerOptions::Action::Run && !options.headless) {
        err << "moodgrid: this front end has no window; running headless instead\n";
        if (options.scene.empty()) options.scene = HeadlessRunner::defaultScene;
    }

    try {
        HeadlessRunner runner;
        return runner.Run(options, out, err);
    } catch (const std::exception& failure) {
        err << "moodgrid: the run stopped: " << failure.what() << '\n';
        return 1;
    }
}
