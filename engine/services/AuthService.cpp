/*
 * Forwards the choice of the default authentication service to ServiceChoice, with
 * LocalAuthService as the local type.
 */
#include "engine/services/AuthService.h"

#include "engine/services/LocalAuthService.h"
#include "engine/services/ServiceChoice.h"

namespace engine {

AuthService& AuthService::DefaultInstance() {
    return ServiceChoice<AuthService, LocalAuthService>::Current();
}

void AuthService::Use(AuthService* service) {
    ServiceChoice<AuthService, LocalAuthService>::Use(service);
}

}  // namespace engine
