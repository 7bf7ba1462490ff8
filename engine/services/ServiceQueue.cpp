/*
 * Holds posted notices until their frame comes and runs them from the pump's update. Post makes
 * sure the pump exists, since nothing would be delivered without it.
 */
#include "engine/services/ServiceQueue.h"

#include <algorithm>
#include <utility>

#include "engine/core/SafeCall.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/ServiceQueuePump.h"

namespace engine {

ServiceQueue& ServiceQueue::Get() {
    static ServiceQueue queue;
    return queue;
}

ServiceQueue::ServiceQueue() {
    Statics::OnReset([this] {
        notices_.clear();
        pump_ = nullptr;  // it went with the world's scenes
    });
}

void ServiceQueue::Post(int framesFromNow, std::string step, std::function<void()> deliver) {
    Pump();
    // The delay is at least 1: on frame 100, a delay of 0 is due on frame 101 and a delay of 30 on
    // frame 130.
    notices_.push_back(
        {Time::frameCount() + std::max(1, framesFromNow), std::move(step), std::move(deliver)});
}

void ServiceQueue::DeliverDue(const Object* pump) {
    const std::int64_t now = Time::frameCount();
    std::vector<Notice> due;
    std::vector<Notice> later;
    for (Notice& notice : notices_)
        (notice.dueFrame <= now ? due : later).push_back(std::move(notice));
    // Put back before any notice runs: one that posts another then adds to notices_, not to the
    // list being walked.
    notices_ = std::move(later);
    for (const Notice& notice : due)
        SafeCall(pump, notice.step, notice.deliver);
}

SceneObject& ServiceQueue::Pump() {
    if (SceneObject* pump = pump_.get()) return *pump;
    World& world = World::Get();
    SceneObject& pump = world.CreateObject("LocalServices", nullptr, &world.persistentScene());
    pump.AddComponent<ServiceQueuePump>();
    pump_ = &pump;
    return pump;
}

}  // namespace engine
