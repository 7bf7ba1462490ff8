// The frame-time figures of the profiled summary.
#include "app/runner/FrameProfile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each expected figure is an actual sample: nearest rank picks an element of the sorted samples
// and never averages two, so {3, 1} has median 1.
struct Case {
    std::vector<double> samples;
    double median, p95, max;
};

TEST(FrameProfileTest, NearestRankPercentilesOfTheSamples) {
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i)
        hundred.push_back(i);  // out of order on purpose
    // No samples gives zeros. With twenty samples the 95th percentile is rank 19, so the single
    // 900 shows only in the maximum.
    const std::vector<Case> cases = {
        {{}, 0, 0, 0},
        {{7}, 7, 7, 7},
        {{3, 1}, 1, 3, 3},
        {{5, 1, 4, 2, 3}, 3, 5, 5},
        {hundred, 50, 95, 100},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 900}, 1, 1, 900},
    };
    for (const Case& c : cases) {
        // Names the failing row, since the rows share the same checks.
        SCOPED_TRACE(::testing::PrintToString(c.samples));
        FrameProfile profile;
        for (double sample : c.samples)
            profile.Add(sample);
        EXPECT_EQ(profile.count(), static_cast<int>(c.samples.size()));
        const FrameProfile::Stats stats = profile.Compute();
        EXPECT_DOUBLE_EQ(stats.median, c.median);
        EXPECT_DOUBLE_EQ(stats.p95, c.p95);
        EXPECT_DOUBLE_EQ(stats.max, c.max);
    }
}

}  // namespace
