/*
 * Forwards the choice of the current app platform service to ServiceChoice, with
 * LocalAppPlatformService as the type used for the local one.
 */
#include "engine/services/AppPlatformService.h"

#include "engine/services/LocalAppPlatformService.h"
#include "engine/services/ServiceChoice.h"

namespace engine {

AppPlatformService& AppPlatformService::Current() {
    return ServiceChoice<AppPlatformService, LocalAppPlatformService>::Current();
}

void AppPlatformService::Use(AppPlatformService* service) {
    ServiceChoice<AppPlatformService, LocalAppPlatformService>::Use(service);
}

}  // namespace engine
