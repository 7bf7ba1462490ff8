#include "engine/core/FileWatcher.h"

#include <system_error>

namespace engine {

FileWatcher::FileWatcher(std::filesystem::path file, double pollSeconds, double settleSeconds)
    : file_(std::move(file)), pollSeconds_(pollSeconds), settleSeconds_(settleSeconds) {
    seen_ = Look();
}

FileWatcher::Stamp FileWatcher::Look() const {
    std::error_code error;
    Stamp stamp;
    const auto status = std::filesystem::status(file_, error);
    if (error || !std::filesystem::is_regular_file(status)) return stamp;
    const auto time = std::filesystem::last_write_time(file_, error);
    if (error) return stamp;
    const auto size = std::filesystem::file_size(file_, error);
    if (error) return stamp;
    stamp.exists = true;
    stamp.time = time.time_since_epoch().count();
    stamp.size = size;
    return stamp;
}

bool FileWatcher::Poll(double elapsedSeconds) {
    sinceLook_ += elapsedSeconds;
    if (pending_) stillFor_ += elapsedSeconds;
    if (sinceLook_ < pollSeconds_) return false;
    sinceLook_ = 0;
    const Stamp now = Look();
    if (now == seen_ && !pending_) return false;
    if (!pending_ || !(now == *pending_)) {
        // Changed (again) since the last look: wait for it to stand still.
        pending_ = now;
        stillFor_ = 0;
        return false;
    }
    if (stillFor_ < settleSeconds_) return false;
    pending_.reset();
    if (now == seen_) return false;  // changed and changed back
    seen_ = now;
    return true;
}

void FileWatcher::Rebase() {
    seen_ = Look();
    pending_.reset();
    stillFor_ = 0;
    sinceLook_ = 0;
}

}  // namespace engine
