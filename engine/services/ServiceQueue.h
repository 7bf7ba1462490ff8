#pragma once
// The main-thread side of the local services: what a service answers later (a loaded
// advert, a finished sign-in, a started SDK) is posted here with the frame it is due, and
// delivered on the main thread from the frame loop, never inside the call that posted it.
// Notices are delivered by a small persistent object made on first need (ServiceQueuePump),
// once a frame, in the update pass, in the order they were posted; a failing notice is
// logged and the others still arrive. A world reset forgets every notice. Main thread only:
// a service's worker threads never post here.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Object;
class SceneObject;

class ServiceQueue {
  public:
    static ServiceQueue& Get();

    // Delivers `deliver` in `framesFromNow` frames (at least the next one); `step` names it
    // in the log line of a failure.
    void Post(int framesFromNow, std::string step, std::function<void()> deliver);
    // The persistent object that delivers the notices; local services may hang their own
    // objects under it.
    SceneObject& Pump();

    // Once a frame, from the pump: delivers the notices whose frame has come. Notices
    // posted meanwhile wait for a later frame.
    void DeliverDue(const Object* pump);

  private:
    struct Notice {
        std::int64_t dueFrame = 0;
        std::string step;
        std::function<void()> deliver;
    };

    ServiceQueue();

    std::vector<Notice> notices_;
    Ref<SceneObject> pump_;
};

}  // namespace engine
