/*
 * Turns progression events into JSON lines and answers tracking requests through ServiceQueue. An
 * event is counted first, then built as a line and handed to Append, which opens the file on the
 * first write. WriteTo picks the file and clears the stream and the failure flag, so writing can
 * resume only through it after a failure; Reset goes through it too.
 */
#include "engine/services/LocalAnalyticsService.h"

#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/services/ServiceQueue.h"

namespace engine {

LocalAnalyticsService& LocalAnalyticsService::Get() {
    static LocalAnalyticsService service;
    return service;
}

LocalAnalyticsService::LocalAnalyticsService() {
    Statics::OnReset([this] { Reset(); });
}

void LocalAnalyticsService::Reset() {
    WriteTo(std::nullopt);
    trackingAnswer_ = TrackingAuthorizationStatus::Authorized;
    initializeCount_ = 0;
    trackingRequests_ = 0;
    sentCount_ = 0;
}

void LocalAnalyticsService::WriteTo(std::optional<std::filesystem::path> file) {
    // The new file is opened by the next event, not here, so naming a file creates nothing.
    if (out_.is_open()) out_.close();
    out_.clear();
    file_ = std::move(file);
    failed_ = false;
}

void LocalAnalyticsService::Initialize() {
    initializeCount_++;
}

void LocalAnalyticsService::RequestTrackingAuthorization(TrackingListener listener) {
    trackingRequests_++;
    // Copied now, so a later AnswerTrackingWith does not change the answer to this request.
    const TrackingAuthorizationStatus answer = trackingAnswer_;
    ServiceQueue::Get().Post(1, "tracking authorisation answer",
                             [listener = std::move(listener), answer] {
                                 if (listener) listener(answer);
                             });
}

void LocalAnalyticsService::NewProgressionEvent(ProgressionStatus status,
                                                const std::string& progression, int score) {
    sentCount_++;
    // Fields in a fixed order, so that the lines read the same in every run.
    nlohmann::ordered_json line;
    line["frame"] = Time::frameCount();
    line["gameTime"] = Time::timeAsDouble();
    line["status"] = StatusName(status);
    line["progression"] = progression;
    line["score"] = score;
    Append(line.dump());
}

void LocalAnalyticsService::Append(const std::string& line) {
    if (!file_ || failed_) return;
    if (!out_.is_open()) {
        // A directory that cannot be made shows up as a failed open below, so its error is dropped
        // here.
        std::error_code ignored;
        if (file_->has_parent_path())
            std::filesystem::create_directories(file_->parent_path(), ignored);
        out_.open(*file_, std::ios::app);
    }
    if (out_.is_open()) out_ << line << '\n' << std::flush;
    // Catches a failed open as well as a failed write or flush.
    if (!out_.is_open() || !out_) {
        failed_ = true;
        Log::Warning("analytics: cannot write to {}; the events of this run are not kept",
                     file_->string());
    }
}

}  // namespace engine
