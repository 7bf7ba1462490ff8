#pragma once
// The app platform, as the game sees it: a check (and fix) of what its SDK needs on the
// device, which completes later with a status, and the switch of its analytics
// collection. The check's continuation runs on the platform's own worker thread, not on
// the main thread: it may only call SetAnalyticsCollectionEnabled, which is safe from any
// thread.
//
// A run uses one service at a time: Current() is the local one (LocalAppPlatformService)
// until Use() names another one; a world reset goes back to the local one.
#include <functional>

namespace engine {

class AppPlatformService {
  public:
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdateRequired,
        UnavailableUpdating,
        UnavailableOther
    };
    using DependencyContinuation = std::function<void(DependencyStatus)>;

    virtual ~AppPlatformService() = default;

    virtual void CheckAndFixDependenciesAsync(DependencyContinuation continuation) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;

    static AppPlatformService& Current();
    // Makes `service` the current one (not owned); none goes back to the local one.
    static void Use(AppPlatformService* service);
};

}  // namespace engine
