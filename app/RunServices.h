#pragma once
// The outside services of one run, set up the same way by every front end: where the
// analytics events are written (none unless a file is named), the app link the run was
// opened with (none by default), and what the summary says of them. The analytics file is
// closed when this goes.
#include <filesystem>
#include <optional>
#include <string>

class RunSummary;

class RunServices {
  public:
    RunServices(std::optional<std::filesystem::path> analyticsFile, std::string appLink);
    ~RunServices();
    RunServices(const RunServices&) = delete;
    RunServices& operator=(const RunServices&) = delete;

    // analyticsEvents: how many progression events this run sent.
    void AddTo(RunSummary& summary) const;

  private:
    int analyticsBefore_ = 0;
};
