#pragma once
// Watches one file for changes made by someone else (a designer's text editor, a save
// from another tool): it looks at the file's modification time and size every poll
// interval, and reports a change once, when the file has stood still (the same time and
// size) for the settle time, so that a file still being written is not read half done. A
// file that disappears is a change too, reported once it has stayed away.
//
// Time is given by the caller (seconds since the last Poll), so that a frame loop drives
// it with its unscaled frame time and a test with whatever it likes.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {

class FileWatcher {
  public:
    explicit FileWatcher(std::filesystem::path file, double pollSeconds = 0.25,
                         double settleSeconds = 0.25);

    // True once for each change, when it has settled.
    bool Poll(double elapsedSeconds);
    // Takes the file as it is on disk now as seen: after our own save, no change is due.
    void Rebase();
    const std::filesystem::path& file() const { return file_; }

  private:
    struct Stamp {
        bool exists = false;
        std::int64_t time = 0;
        std::uintmax_t size = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    Stamp Look() const;

    std::filesystem::path file_;
    double pollSeconds_;
    double settleSeconds_;
    double sinceLook_ = 0;
    Stamp seen_;
    std::optional<Stamp> pending_;  // a new stamp not yet settled
    double stillFor_ = 0;
};

}  // namespace engine
