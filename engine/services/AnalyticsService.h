#pragma once
// The analytics service, as the game sees it: started once, told of the player's
// progression (a level started, completed or failed, with its score), and, on phones that
// require it, asked to request the player's permission to track them first.
//
// A run uses one service at a time: Current() is the local one (LocalAnalyticsService)
// until Use() names another one; a world reset goes back to the local one.
#include <functional>
#include <string>

namespace engine {

class AnalyticsService {
  public:
    enum class ProgressionStatus { Start, Complete, Fail };
    enum class TrackingAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };
    // Receives the player's answer: exactly one, later, on the main thread.
    using TrackingListener = std::function<void(TrackingAuthorizationStatus)>;

    virtual ~AnalyticsService() = default;

    virtual void Initialize() = 0;
    virtual void RequestTrackingAuthorization(TrackingListener listener) = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& progression,
                                     int score) = 0;

    static AnalyticsService& Current();
    // Makes `service` the current one (not owned); none goes back to the local one.
    static void Use(AnalyticsService* service);

    static const char* StatusName(ProgressionStatus status);
};

}  // namespace engine
