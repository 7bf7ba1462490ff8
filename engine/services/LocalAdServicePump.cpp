/*
 * Forwards the component's update to the advert service, passing itself along.
 */
#include "engine/services/LocalAdServicePump.h"

#include "engine/services/LocalAdService.h"

namespace engine {

void LocalAdServicePump::Update() {
    LocalAdService::Get().DeliverDue(this);
}

}  // namespace engine
