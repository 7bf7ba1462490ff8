// The seeded generator and the UUIDs drawn from it: repeatable runs, the ranges of the two
// Range overloads, the General() stream, and the shape of a version-4 UUID.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Uuid.h"

namespace {

using engine::Random;

// Large enough that the near-bound checks on floats cannot fail by bad luck: the chance that
// 100000 even draws all miss the lowest thousandth of a range is about e to the -100. The int
// cases use a tenth of it.
constexpr int kDraws = 100000;

std::vector<int> Ints(int count, int min, int max) {
    std::vector<int> drawn;
    for (int i = 0; i < count; ++i)
        drawn.push_back(Random::Range(min, max));
    return drawn;
}

// The float parameters convert whole-number arguments such as -1 and 1 before Range is called, so
// the float overload is the one tested even when a test writes ints.
std::vector<float> Floats(int count, float min, float max) {
    std::vector<float> drawn;
    for (int i = 0; i < count; ++i)
        drawn.push_back(Random::Range(min, max));
    return drawn;
}

// The first pair of parentheses fetches the generator and the second draws one raw value from it.
std::vector<std::uint64_t> GeneralDraws(int count) {
    std::vector<std::uint64_t> drawn;
    for (int i = 0; i < count; ++i)
        drawn.push_back(Random::General()());
    return drawn;
}

class RandomTest : public ::testing::Test {
  protected:
    // The seed is static state that outlives a test, so a fixed one is put back; otherwise a test
    // that draws without seeding would depend on which test ran before it.
    void TearDown() override { Random::Seed(1); }
};

TEST_F(RandomTest, ASeedRepeatsItsSequenceAndAnotherSeedDoesNot) {
    Random::Seed(42);
    EXPECT_EQ(Random::seed(), 42u);
    // The replay below has to draw in this same order, 200 ints and then 200 floats, so that both
    // lists are compared from the same point after seeding.
    const std::vector<int> ints = Ints(200, 0, 1000);
    const std::vector<float> floats = Floats(200, -1, 1);
    Random::Seed(42);
    EXPECT_EQ(Ints(200, 0, 1000), ints);
    EXPECT_EQ(Floats(200, -1, 1), floats);
    Random::Seed(43);
    EXPECT_NE(Ints(200, 0, 1000), ints);
}

TEST_F(RandomTest, IntRangeExcludesTheUpperBoundAndCoversTheRest) {
    struct Case {
        int min, max;
    };
    // The ranges start at zero, lie wholly below it, cross it, and hold a single value (7 to 8 can
    // only give 7).
    for (const Case c : {Case{0, 3}, Case{-5, -2}, Case{-2, 2}, Case{7, 8}}) {
        SCOPED_TRACE(std::to_string(c.min) + " to " + std::to_string(c.max));
        Random::Seed(5);
        std::set<int> seen;
        for (int value : Ints(kDraws / 10, c.min, c.max)) {
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            seen.insert(value);
        }
        // With both bounds already checked, a set of this size means each value came up: -5 to -2
        // must give exactly -5, -4 and -3.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min));
    }
    // The full int span does not overflow.
    for (int value : Ints(1000, INT_MIN, INT_MAX))
        ASSERT_LT(value, INT_MAX);
}

TEST_F(RandomTest, IntRangeReturnsTheMinimumWhenTheMaximumIsNotAbove) {
    struct Case {
        int min, max;
    };
    // An empty range, then reversed ones. The last pair matters because its difference does not
    // fit in an int.
    for (const Case c : {Case{5, 5}, Case{5, 2}, Case{-1, -10}, Case{INT_MAX, INT_MIN}}) {
        SCOPED_TRACE(std::to_string(c.min) + " to " + std::to_string(c.max));
        for (int value : Ints(20, c.min, c.max))
            EXPECT_EQ(value, c.min);
    }
}

TEST_F(RandomTest, FloatRangeStaysWithinBothBoundsAndReachesNearEach) {
    struct Case {
        float min, max;
    };
    // Floats near 100 lie about 0.0000076 apart, so the third range holds only some 131 steps and
    // rounding shows up there. The fourth has no width, so each draw must be exactly -3.
    for (const Case c : {Case{0, 1}, Case{-1.5f, 2.5f}, Case{100, 100.001f}, Case{-3, -3}}) {
        SCOPED_TRACE(std::to_string(c.min) + " to " + std::to_string(c.max));
        Random::Seed(9);
        // Each starts at the opposite bound, so draws can only move it towards the bound it is
        // checked against.
        float lowest = c.max, highest = c.min;
        // A double, because 100000 values near 100 add up to ten million, where a float can no
        // longer hold fractions.
        double sum = 0;
        for (float value : Floats(kDraws, c.min, c.max)) {
            ASSERT_GE(value, c.min);
            ASSERT_LE(value, c.max);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
            sum += value;
        }
        const float span = c.max - c.min;
        EXPECT_LE(lowest - c.min, span * 1e-3f);
        EXPECT_LE(c.max - highest, span * 1e-3f);
        // For -1.5 to 2.5 the mean must be within about 0.04 of 0.5. The added 1e-6 leaves a
        // tolerance when the span is zero.
        EXPECT_NEAR(sum / kDraws, (c.min + c.max) / 2.0, span * 0.01 + 1e-6);
    }
    Random::Seed(9);
    for (int i = 0; i < 1000; ++i) {
        const float value = Random::value();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 1);
    }
}

TEST_F(RandomTest, TheGeneralStreamRepeatsWithTheSeedAndIsItsOwn) {
    Random::Seed(7);
    const std::vector<std::uint64_t> general = GeneralDraws(50);
    Random::Seed(7);
    EXPECT_EQ(GeneralDraws(50), general);
    Random::Seed(8);
    EXPECT_NE(GeneralDraws(50), general);

    // Not the shared stream, and drawing from one leaves the other where it was.
    Random::Seed(7);
    std::vector<int> shared = Ints(50, 0, INT_MAX);
    Random::Seed(7);
    std::vector<int> fromGeneral;
    for (int i = 0; i < 50; ++i)
        fromGeneral.push_back(Random::Range(Random::General(), 0, INT_MAX));
    EXPECT_NE(fromGeneral, shared);
    // There is deliberately no new seed before this line: the 50 draws from General() above must
    // not have advanced the shared stream, which still starts at its first value.
    EXPECT_EQ(Ints(50, 0, INT_MAX), shared);

    Random::Seed(7);
    Ints(50, 0, 10);
    // The same check the other way round: 50 shared draws come first, and General() still starts
    // from its beginning.
    EXPECT_EQ(GeneralDraws(50), general);
}

bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

TEST_F(RandomTest, UuidIsALowerCaseVersion4WithTheVariantBits) {
    Random::Seed(11);
    std::set<std::string> seen;
    std::set<char> variants;
    for (int i = 0; i < 2000; ++i) {
        const std::string uuid = engine::Uuid::NewV4();
        ASSERT_EQ(uuid.size(), 36u) << uuid;
        for (std::size_t at = 0; at < uuid.size(); ++at) {
            if (at == 8 || at == 13 || at == 18 || at == 23)
                ASSERT_EQ(uuid[at], '-') << uuid;
            else
                ASSERT_TRUE(IsLowerHex(uuid[at])) << uuid;
        }
        // Index 14 opens the third group and index 19 the fourth, counting the hyphens.
        ASSERT_EQ(uuid[14], '4') << uuid;
        // The variant fixes the top two bits of this digit at 10, leaving binary 1000 to 1011,
        // which is 8, 9, a or b.
        ASSERT_NE(std::string("89ab").find(uuid[19]), std::string::npos) << uuid;
        variants.insert(uuid[19]);
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 2000u);
    EXPECT_EQ(variants.size(), 4u);  // the two free bits of the variant digit vary
}

TEST_F(RandomTest, UuidsRepeatWithTheSeed) {
    Random::Seed(11);
    const std::string first = engine::Uuid::NewV4();
    // A second draw shows that the replay holds beyond the first UUID after a seed.
    const std::string second = engine::Uuid::NewV4();
    EXPECT_NE(first, second);
    Random::Seed(11);
    EXPECT_EQ(engine::Uuid::NewV4(), first);
    EXPECT_EQ(engine::Uuid::NewV4(), second);
    Random::Seed(12);
    EXPECT_NE(engine::Uuid::NewV4(), first);
}

}  // namespace
