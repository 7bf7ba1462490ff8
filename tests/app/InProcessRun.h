#pragma once
// Whole runs of the headless runner inside the test's process.
#include <nlohmann/json.hpp>
#include <string>

#include "app/runner/RunnerOptions.h"

namespace apptest {

struct RunOutcome {
    int code = -1;
    nlohmann::json summary;  // the last line of the output; discarded when not JSON
    std::string err;
};

RunOutcome RunInProcess(const RunnerOptions& options);

// The autoplayer plays from `scene` until `levels` levels are won (seed 99, with a summary).
RunnerOptions AutoplayOptions(const std::string& scene, int levels);

}  // namespace apptest
