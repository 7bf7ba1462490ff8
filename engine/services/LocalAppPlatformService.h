#pragma once
// The app platform of a run on this machine. The dependency check runs on a worker thread
// of its own, as a device's would, and completes with Available (this machine lacks
// nothing the platform needs) unless told otherwise; the continuation then runs on that
// worker; where no thread can be started, the check completes at once, on the caller's
// thread. Analytics collection is one flag, safe to switch from any thread.
//
// Every check's worker is joined before the next world reset and at exit, so no thread
// outlives the run; WaitForChecks() joins them at once, for tests and front ends.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/services/AppPlatformService.h"

namespace engine {

class LocalAppPlatformService : public AppPlatformService {
  public:
    static LocalAppPlatformService& Get();
    ~LocalAppPlatformService() override;

    void CheckAndFixDependenciesAsync(DependencyContinuation continuation) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collection_ = enabled; }

    // The status the next checks complete with.
    void ReportDependencies(DependencyStatus status) { status_ = status; }
    // Waits for every check begun so far to complete, continuation included.
    void WaitForChecks();

    bool analyticsCollectionEnabled() const { return collection_; }
    int checksCompleted() const { return checksCompleted_; }

  private:
    LocalAppPlatformService();
    void Reset();

    std::mutex workersMutex_;
    std::vector<std::thread> workers_;
    std::atomic<DependencyStatus> status_{DependencyStatus::Available};
    std::atomic<bool> collection_{false};
    std::atomic<int> checksCompleted_{0};
};

}  // namespace engine
