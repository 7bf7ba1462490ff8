#pragma once
// The editor's log panel: every line the engine logs while the editor runs (the editor's
// own reports of saves, refusals and reloads among them), newest at the bottom, warnings
// and errors in their colours. Listens to the engine's log while it lives.
#include <cstddef>
#include <deque>

#include "engine/core/Log.h"

class LogPanel {
  public:
    static constexpr std::size_t kept = 500;

    LogPanel();
    ~LogPanel();
    LogPanel(const LogPanel&) = delete;
    LogPanel& operator=(const LogPanel&) = delete;

    const std::deque<engine::LogLine>& lines() const { return lines_; }
    // Inside the current ImGui window.
    void Draw();

  private:
    std::deque<engine::LogLine> lines_;
    std::size_t drawn_ = 0;  // lines seen by the last Draw, to follow new ones
};
