/*
 * Forwards the choice of the current advert service to ServiceChoice, with LocalAdService as the
 * local type.
 */
#include "engine/services/AdService.h"

#include "engine/services/LocalAdService.h"
#include "engine/services/ServiceChoice.h"

namespace engine {

AdService& AdService::Current() {
    return ServiceChoice<AdService, LocalAdService>::Current();
}

void AdService::Use(AdService* service) {
    ServiceChoice<AdService, LocalAdService>::Use(service);
}

}  // namespace engine
