#include "engine/services/LocalAppPlatformService.h"

#include <system_error>
#include <utility>

#include "engine/core/Statics.h"

namespace engine {

LocalAppPlatformService& LocalAppPlatformService::Get() {
    static LocalAppPlatformService service;
    return service;
}

LocalAppPlatformService::LocalAppPlatformService() {
    Statics::OnReset([this] { Reset(); });
}

LocalAppPlatformService::~LocalAppPlatformService() {
    WaitForChecks();
}

void LocalAppPlatformService::Reset() {
    // Joined before the fields are restored, or a late worker could raise checksCompleted_ after
    // it was zeroed.
    WaitForChecks();
    status_ = DependencyStatus::Available;
    collection_ = false;
    checksCompleted_ = 0;
}

void LocalAppPlatformService::CheckAndFixDependenciesAsync(DependencyContinuation continuation) {
    const DependencyStatus status = status_;
    auto check = [this, status, continuation = std::move(continuation)] {
        // A continuation's fault stays with its task, as on a device: nothing on this
        // thread may touch the log or the game.
        try {
            if (continuation) continuation(status);
        } catch (...) {
        }
        checksCompleted_++;
    };
    {
        std::lock_guard lock(workersMutex_);
        try {
            workers_.emplace_back(check);
            return;
        } catch (const std::system_error&) {
        }
    }
    // No thread can be started (the browser build has none): the check completes at once.
    check();
}

void LocalAppPlatformService::WaitForChecks() {
    std::vector<std::thread> workers;
    {
        // Swapped out under the lock but joined outside it, so a continuation that starts another
        // check can take the mutex without a deadlock.
        std::lock_guard lock(workersMutex_);
        workers.swap(workers_);
    }
    for (std::thread& worker : workers)
        if (worker.joinable()) worker.join();
}

}  // namespace engine
