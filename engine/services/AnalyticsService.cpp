#include "engine/services/AnalyticsService.h"

#include "engine/core/Statics.h"
#include "engine/services/LocalAnalyticsService.h"

namespace engine {
namespace {

// None: the local service.
Static<AnalyticsService*> current{nullptr};

}  // namespace

AnalyticsService& AnalyticsService::Current() {
    AnalyticsService* service = current;
    return service ? *service : LocalAnalyticsService::Get();
}

void AnalyticsService::Use(AnalyticsService* service) {
    current = service;
}

const char* AnalyticsService::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Start";
}

}  // namespace engine
