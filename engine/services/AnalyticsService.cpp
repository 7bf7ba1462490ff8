/*
 * Forwards the choice of the current analytics service to ServiceChoice, and turns progression
 * statuses into fixed text.
 */
#include "engine/services/AnalyticsService.h"

#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/ServiceChoice.h"

namespace engine {

AnalyticsService& AnalyticsService::Current() {
    return ServiceChoice<AnalyticsService, LocalAnalyticsService>::Current();
}

void AnalyticsService::Use(AnalyticsService* service) {
    ServiceChoice<AnalyticsService, LocalAnalyticsService>::Use(service);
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
    // Reached only with a value outside the enumerators, such as a cast integer; it then reads as
    // Start.
    return "Start";
}

}  // namespace engine
