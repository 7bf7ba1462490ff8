#include "app/runner/FrameProfile.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>

namespace {

// The smallest sample with at least `percent` of the samples at or below it.
double NearestRank(const std::vector<double>& sorted, double percent) {
    const auto rank = static_cast<std::size_t>(std::ceil(percent * sorted.size() / 100));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

FrameProfile::Stats FrameProfile::Compute() const {
    if (samples_.empty()) return {};
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    return {NearestRank(sorted, 50), NearestRank(sorted, 95), sorted.back()};
}

long FrameProfile::PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // kilobytes on Linux
}
