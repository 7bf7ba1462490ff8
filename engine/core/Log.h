#pragma once
// The engine's log: information, warning and error lines with {} formatting.
// Lines go to stderr by default, or to a file; tests capture them in memory.
#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }
    static void Write(LogLevel level, std::string_view text);

    // Where lines go. ToFile returns false (and keeps the current sink) when the file
    // cannot be opened.
    static void ToStderr();
    static bool ToFile(const std::string& path);
    static void Silence();
    // With frames on, every line written to the sink starts with the frame it was written
    // in (Time::frameCount(): 0 before the first frame, 1 during it), then its level:
    // "12 [warning] text". Captured lines keep their bare text.
    static void PrefixFrames(bool on);

    // One listener (the window's panel) hears every line as it is written, after it has
    // gone to the sink; an empty function removes it.
    static void SetListener(std::function<void(const LogLine&)> listener);

    // Capture keeps every line in memory as well (tests read them); it is cleared by
    // StartCapture and by ResetCounts.
    static void StartCapture();
    static void StopCapture();
    static const std::vector<LogLine>& Captured();
    static std::size_t CapturedCount(LogLevel level);
    static bool CapturedContains(std::string_view fragment, LogLevel level = LogLevel::Error);

    // Lines written at each level since the start or the last ResetCounts.
    static std::size_t Count(LogLevel level);
    static void ResetCounts();
};

}  // namespace engine
