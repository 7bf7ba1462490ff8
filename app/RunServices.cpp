/*
 * Points the shared analytics and social services at one run's settings, and measures the run's
 * events as the growth of a counter read before either service is changed.
 */
#include "app/RunServices.h"

#include <utility>

#include "app/RunSummary.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalSocialService.h"

RunServices::RunServices(std::optional<std::filesystem::path> analyticsFile, std::string appLink)
    : analyticsBefore_(engine::LocalAnalyticsService::Get().sentCount()) {
    engine::LocalAnalyticsService::Get().WriteTo(std::move(analyticsFile));
    engine::LocalSocialService::Get().SetAppLink(std::move(appLink));
}

RunServices::~RunServices() {
    engine::LocalAnalyticsService::Get().WriteTo(std::nullopt);
}

void RunServices::AddTo(RunSummary& summary) const {
    // With 4 events sent before this run and 10 by now, it reports 6.
    summary.Set("analyticsEvents",
                engine::LocalAnalyticsService::Get().sentCount() - analyticsBefore_);
}
