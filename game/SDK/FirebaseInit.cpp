#include "game/SDK/FirebaseInit.h"

#include "engine/services/AppPlatformService.h"

using engine::AppPlatformService;

namespace com::bramvik::game {

void FirebaseInit::Awake() {
    AppPlatformService& platform = AppPlatformService::Current();
    // Runs on the platform's worker: the one call it makes is safe from any thread.
    platform.CheckAndFixDependenciesAsync([&platform](AppPlatformService::DependencyStatus) {
        platform.SetAnalyticsCollectionEnabled(true);
    });
}

}  // namespace com::bramvik::game
