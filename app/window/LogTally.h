#pragma once
// The warnings and errors a window run has logged: how many of each, and the last few lines,
// for the counter on screen and the developer's panel's log. Listens to the engine's log
// while it lives.
#include <cstddef>
#include <deque>
#include <string>

#include "engine/core/Log.h"

class LogTally {
  public:
    static constexpr std::size_t kept = 200;

    LogTally();
    ~LogTally();
    LogTally(const LogTally&) = delete;
    LogTally& operator=(const LogTally&) = delete;

    std::size_t errors() const { return errors_; }
    std::size_t warnings() const { return warnings_; }
    // The last `kept` warning and error lines, oldest first.
    const std::deque<engine::LogLine>& lines() const { return lines_; }
    // "2 errors, 1 warning"; empty when nothing was logged.
    std::string Label() const;

  private:
    void Hear(const engine::LogLine& line);

    std::size_t errors_ = 0;
    std::size_t warnings_ = 0;
    std::deque<engine::LogLine> lines_;
};
