#include "engine/services/AppPlatformService.h"

#include "engine/core/Statics.h"
#include "engine/services/LocalAppPlatformService.h"

namespace engine {
namespace {

// None: the local service.
Static<AppPlatformService*> current{nullptr};

}  // namespace

AppPlatformService& AppPlatformService::Current() {
    AppPlatformService* service = current;
    return service ? *service : LocalAppPlatformService::Get();
}

void AppPlatformService::Use(AppPlatformService* service) {
    current = service;
}

}  // namespace engine
