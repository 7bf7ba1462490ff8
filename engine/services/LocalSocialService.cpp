/*
 * Counts the calls and answers Init and GetAppLink through ServiceQueue one frame later. The
 * answers are lambdas that hold the caller's callback, which may be empty.
 */
#include "engine/services/LocalSocialService.h"

#include <utility>

#include "engine/core/Statics.h"
#include "engine/services/ServiceQueue.h"

namespace engine {

LocalSocialService& LocalSocialService::Get() {
    static LocalSocialService service;
    return service;
}

LocalSocialService::LocalSocialService() {
    Statics::OnReset([this] {
        appLink_.clear();
        initialized_ = false;
        initCount_ = 0;
        activations_ = 0;
        appLinkRequests_ = 0;
    });
}

void LocalSocialService::Init(std::function<void()> onInitComplete) {
    initCount_++;
    ServiceQueue::Get().Post(1, "social SDK initialised",
                             [this, onInitComplete = std::move(onInitComplete)] {
                                 // Set before the callback runs, so the callback already sees
                                 // IsInitialized() return true.
                                 initialized_ = true;
                                 if (onInitComplete) onInitComplete();
                             });
}

void LocalSocialService::GetAppLink(AppLinkCallback callback) {
    appLinkRequests_++;
    // The link is copied at the call, so SetAppLink must come before it to have an effect.
    ServiceQueue::Get().Post(1, "app link", [callback = std::move(callback), url = appLink_] {
        if (callback) callback(AppLinkResult{url});
    });
}

}  // namespace engine
