/*
 * Runs each message through one shared LogState: Write counts it, stores it while capturing, hands
 * it to the spdlog logger and then tells the listener. ToStderr, ToFile and Silence swap only the
 * logger, so the counts, the capture and the listener carry on when the output changes. The sinks
 * are the single-threaded kind and the state has no lock, so calls must not overlap between
 * threads.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <array>
#include <memory>

#include "engine/core/Time.h"

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    bool capturing = false;
    std::vector<LogLine> captured;
    std::array<std::size_t, 3> counts{};
    bool prefixFrames = false;
    std::function<void(const LogLine&)> listener;
};

// With frame prefixes the pattern is the bare text, because Write puts the frame and level in
// front itself. Flushing from info upwards sends out each line at once, so a crash soon after does
// not lose it in a buffer.
std::shared_ptr<spdlog::logger> MakeLogger(spdlog::sink_ptr sink, bool prefixFrames = false) {
    auto logger = std::make_shared<spdlog::logger>("moodgrid", std::move(sink));
    logger->set_pattern(prefixFrames ? "%v" : "[%l] %v");
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::info);
    return logger;
}

LogState& State() {
    // Built on the first call, so a message logged during static initialisation already has a
    // logger.
    static LogState state = [] {
        LogState fresh;
        fresh.logger = MakeLogger(std::make_shared<spdlog::sinks::stderr_sink_st>());
        return fresh;
    }();
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::err;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "error";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    // Counted before any output and whatever the sink, so Count also covers messages written while
    // silenced.
    state.counts[static_cast<std::size_t>(level)]++;
    if (state.capturing) state.captured.push_back({level, std::string(text)});
    if (state.prefixFrames)
        state.logger->log(ToSpd(level),
                          fmt::format("{} [{}] {}", Time::frameCount(), LevelName(level), text));
    else
        state.logger->log(ToSpd(level), text);
    // Called last, when the message is already counted, captured and logged.
    if (state.listener) state.listener({level, std::string(text)});
}

void Log::SetListener(std::function<void(const LogLine&)> listener) {
    State().listener = std::move(listener);
}

void Log::PrefixFrames(bool on) {
    LogState& state = State();
    state.prefixFrames = on;
    // The frame goes first, so the logger's own level mark makes way for the one above.
    state.logger->set_pattern(on ? "%v" : "[%l] %v");
}

void Log::ToStderr() {
    // The new logger takes over the frame prefix setting, or its pattern would no longer fit the
    // text that Write builds.
    State().logger =
        MakeLogger(std::make_shared<spdlog::sinks::stderr_sink_st>(), State().prefixFrames);
}

// The file is emptied on opening. If it cannot be opened, the exception comes before the
// assignment, so the former logger stays in use.
bool Log::ToFile(const std::string& path) {
    try {
        State().logger = MakeLogger(std::make_shared<spdlog::sinks::basic_file_sink_st>(path, true),
                                    State().prefixFrames);
        return true;
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
}

void Log::Silence() {
    State().logger =
        MakeLogger(std::make_shared<spdlog::sinks::null_sink_st>(), State().prefixFrames);
}

// Clearing happens here and not in StopCapture, so the captured lines can still be read after the
// capture has stopped.
void Log::StartCapture() {
    State().capturing = true;
    State().captured.clear();
}

void Log::StopCapture() {
    State().capturing = false;
}

const std::vector<LogLine>& Log::Captured() {
    return State().captured;
}

std::size_t Log::CapturedCount(LogLevel level) {
    std::size_t n = 0;
    for (const LogLine& line : State().captured)
        n += line.level == level;
    return n;
}

// Level and fragment must match on the same line; an empty fragment matches any line of that
// level.
bool Log::CapturedContains(std::string_view fragment, LogLevel level) {
    for (const LogLine& line : State().captured)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

std::size_t Log::Count(LogLevel level) {
    return State().counts[static_cast<std::size_t>(level)];
}

// Leaves the capturing flag alone, so a running capture goes on from an empty list.
void Log::ResetCounts() {
    State().counts = {};
    State().captured.clear();
}

}  // namespace engine
