#include "engine/services/SocialService.h"

#include "engine/core/Statics.h"
#include "engine/services/LocalSocialService.h"

namespace engine {
namespace {

// None: the local service.
Static<SocialService*> current{nullptr};

}  // namespace

SocialService& SocialService::Current() {
    SocialService* service = current;
    return service ? *service : LocalSocialService::Get();
}

void SocialService::Use(SocialService* service) {
    current = service;
}

}  // namespace engine
