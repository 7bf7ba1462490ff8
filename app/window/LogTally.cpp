/*
 * Counts the warnings and errors the engine logs and keeps their latest lines. The constructor
 * registers Hear as the log's listener with a captured `this`, so the destructor must unhook it.
 */
#include "app/window/LogTally.h"

#include <string>

namespace {

std::string Count(std::size_t n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

}  // namespace

LogTally::LogTally() {
    engine::Log::SetListener([this](const engine::LogLine& line) { Hear(line); });
}

LogTally::~LogTally() {
    engine::Log::SetListener({});
}

void LogTally::Hear(const engine::LogLine& line) {
    if (line.level == engine::LogLevel::Info) return;
    (line.level == engine::LogLevel::Error ? errors_ : warnings_)++;
    lines_.push_back(line);
    // Only the lines are capped; the counters go on past `kept`.
    if (lines_.size() > kept) lines_.pop_front();
}

std::string LogTally::Label() const {
    if (errors_ == 0 && warnings_ == 0) return {};
    if (warnings_ == 0) return Count(errors_, "error");
    if (errors_ == 0) return Count(warnings_, "warning");
    return Count(errors_, "error") + ", " + Count(warnings_, "warning");
}
