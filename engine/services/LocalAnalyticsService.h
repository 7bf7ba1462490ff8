#pragma once
// The analytics service of a run on this machine. Each progression event becomes one JSON
// line (frame, gameTime, status, progression, score) appended to the file it was told to
// write to, flushed at once so that a crash keeps what was sent; without a file the events
// are only counted. A file that cannot be written is reported once, and the run goes on.
//
// The tracking-authorisation request is answered on the next frame, on the main thread,
// with the answer set for the run (authorised unless told otherwise): this machine has no
// prompt to show. A world reset forgets the file, the counts and the answer.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/services/AnalyticsService.h"

namespace engine {

class LocalAnalyticsService : public AnalyticsService {
  public:
    static LocalAnalyticsService& Get();

    void Initialize() override;
    void RequestTrackingAuthorization(TrackingListener listener) override;
    void NewProgressionEvent(ProgressionStatus status, const std::string& progression,
                             int score) override;

    // Where the events go from now on (appended to what the file holds); none keeps none.
    void WriteTo(std::optional<std::filesystem::path> file);
    // The answer the next tracking requests get.
    void AnswerTrackingWith(TrackingAuthorizationStatus answer) { trackingAnswer_ = answer; }

    bool initialized() const { return initializeCount_ > 0; }
    int initializeCount() const { return initializeCount_; }
    int trackingRequests() const { return trackingRequests_; }
    // Progression events sent since the reset, whether or not a file kept them.
    int sentCount() const { return sentCount_; }

  private:
    LocalAnalyticsService();
    void Reset();
    void Append(const std::string& line);

    std::optional<std::filesystem::path> file_;
    std::ofstream out_;
    bool failed_ = false;  // the file could not be written; said once
    TrackingAuthorizationStatus trackingAnswer_ = TrackingAuthorizationStatus::Authorized;
    int initializeCount_ = 0;
    int trackingRequests_ = 0;
    int sentCount_ = 0;
};

}  // namespace engine
