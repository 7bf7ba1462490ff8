#include "game/SDK/GA_Init.h"

#include "engine/core/Application.h"
#include "engine/services/AnalyticsService.h"

using engine::AnalyticsService;

namespace com::bramvik::game {

void GA_Init::Start() {
    AnalyticsService& analytics = AnalyticsService::Current();
    if (engine::Application::platform() != engine::RuntimePlatform::IPhonePlayer) {
        analytics.Initialize();
        return;
    }
    // Every answer (not determined, restricted, denied, authorised) starts the SDK. The
    // answer needs nothing of this component, so it still counts once the launch scene
    // has gone.
    analytics.RequestTrackingAuthorization([](AnalyticsService::TrackingAuthorizationStatus) {
        AnalyticsService::Current().Initialize();
    });
}

}  // namespace com::bramvik::game
