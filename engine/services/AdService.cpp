#include "engine/services/AdService.h"

#include "engine/core/Statics.h"
#include "engine/services/LocalAdService.h"

namespace engine {
namespace {

// None: the local service.
Static<AdService*> current{nullptr};

}  // namespace

AdService& AdService::Current() {
    AdService* service = current;
    return service ? *service : LocalAdService::Get();
}

void AdService::Use(AdService* service) {
    current = service;
}

}  // namespace engine
