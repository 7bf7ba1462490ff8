/*
 * Runs each dependency check on its own thread, kept in workers_ under the mutex until
 * WaitForChecks joins it. Reset and the destructor both wait first, because the workers update
 * this object's counter.
 */
#include "engine/services/LocalAppPlatformService.h"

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
    std::lock_guard lock(workersMutex_);
    workers_.emplace_back([this, status, continuation = std::move(continuation)] {
        // A continuation's fault stays with its task, as on a device: nothing on this
        // thread may touch the log or the game.
        try {
            if (continuation) continuation(status);
        } catch (...) {
        }
        checksCompleted_++;
    });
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
