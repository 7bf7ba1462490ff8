#include "engine/services/AuthService.h"

#include "engine/core/Statics.h"
#include "engine/services/LocalAuthService.h"

namespace engine {
namespace {

// None: the local service.
Static<AuthService*> current{nullptr};

}  // namespace

AuthService& AuthService::DefaultInstance() {
    AuthService* service = current;
    return service ? *service : LocalAuthService::Get();
}

void AuthService::Use(AuthService* service) {
    current = service;
}

}  // namespace engine
