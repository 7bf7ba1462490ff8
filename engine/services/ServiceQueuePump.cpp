/*
 * Forwards the component's update to the shared queue, passing itself along.
 */
#include "engine/services/ServiceQueuePump.h"

#include "engine/services/ServiceQueue.h"

namespace engine {

void ServiceQueuePump::Update() {
    ServiceQueue::Get().DeliverDue(this);
}

}  // namespace engine
