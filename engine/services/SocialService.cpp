/*
 * Keeps the current social service in ServiceChoice. Both functions must name the same template
 * arguments, because each pair has its own static.
 */
#include "engine/services/SocialService.h"

#include "engine/services/LocalSocialService.h"
#include "engine/services/ServiceChoice.h"

namespace engine {

SocialService& SocialService::Current() {
    return ServiceChoice<SocialService, LocalSocialService>::Current();
}

void SocialService::Use(SocialService* service) {
    ServiceChoice<SocialService, LocalSocialService>::Use(service);
}

}  // namespace engine
