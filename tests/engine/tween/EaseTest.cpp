/*
 * Checks the easing curves against a table worked out by hand and against the rules that tie the
 * curves together. kCurves drives most tests: each row gives a curve's name, its values at the
 * quarter points and the range it may move in, while kFamilies groups the In, Out and InOut forms
 * for the symmetry checks. Sweeps over a fine grid look at what three sample points would miss,
 * such as dips, overshoots and turns. The rest covers progress outside 0 to 1, the Unset value,
 * and the mapping between curves and names in both directions.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

namespace engine {
namespace {

// How a curve may move between its end points.
enum class Shape {
    Monotone,    // never decreases, stays in [0,1]
    Bounded,     // stays in [0,1] but turns back (Bounce)
    DipsBelow,   // goes below 0, never above 1
    RisesAbove,  // goes above 1, never below 0
    LeavesBoth,  // goes below 0 and above 1
};

// One row of the table. The expected values are doubles, so that rounding in the table adds
// nothing noticeable to the float error of the curve under test.
struct CurveCase {
    Ease ease;
    std::string_view name;
    // Expected values at t = 0.25, 0.5 and 0.75, worked out from the formulas written beside them.
    double at25;
    double at50;
    double at75;
    // Judged by the grid sweep alone; the quarter points need not show it. InOutElastic, for one,
    // is inside 0 to 1 at all three of them.
    Shape shape;
};

// In declaration order, one row per curve. For In/Out pairs Out(t) = 1 - In(1 - t); InOut runs
// In over the first half and Out over the second, each at double speed and half height.
constexpr std::array<CurveCase, 31> kCurves = {{
    // t
    {Ease::Linear, "Linear", 0.25, 0.5, 0.75, Shape::Monotone},
    // 1 - cos(t pi/2); sin(t pi/2); (1 - cos(t pi)) / 2
    {Ease::InSine, "InSine", 0.0761204675, 0.292893219, 0.617316568, Shape::Monotone},
    {Ease::OutSine, "OutSine", 0.382683432, 0.707106781, 0.923879533, Shape::Monotone},
    {Ease::InOutSine, "InOutSine", 0.146446609, 0.5, 0.853553391, Shape::Monotone},
    // t^2; 1 - (1-t)^2; 2t^2 below 1/2, else 1 - (2-2t)^2 / 2
    {Ease::InQuad, "InQuad", 0.0625, 0.25, 0.5625, Shape::Monotone},
    {Ease::OutQuad, "OutQuad", 0.4375, 0.75, 0.9375, Shape::Monotone},
    {Ease::InOutQuad, "InOutQuad", 0.125, 0.5, 0.875, Shape::Monotone},
    // t^3; 1 - (1-t)^3; 4t^3 below 1/2, else 1 - (2-2t)^3 / 2
    {Ease::InCubic, "InCubic", 0.015625, 0.125, 0.421875, Shape::Monotone},
    {Ease::OutCubic, "OutCubic", 0.578125, 0.875, 0.984375, Shape::Monotone},
    {Ease::InOutCubic, "InOutCubic", 0.0625, 0.5, 0.9375, Shape::Monotone},
    // t^4; 1 - (1-t)^4; 8t^4 below 1/2, else 1 - (2-2t)^4 / 2
    {Ease::InQuart, "InQuart", 0.00390625, 0.0625, 0.31640625, Shape::Monotone},
    {Ease::OutQuart, "OutQuart", 0.68359375, 0.9375, 0.99609375, Shape::Monotone},
    {Ease::InOutQuart, "InOutQuart", 0.03125, 0.5, 0.96875, Shape::Monotone},
    // t^5; 1 - (1-t)^5; 16t^5 below 1/2, else 1 - (2-2t)^5 / 2
    {Ease::InQuint, "InQuint", 0.0009765625, 0.03125, 0.2373046875, Shape::Monotone},
    {Ease::OutQuint, "OutQuint", 0.7626953125, 0.96875, 0.9990234375, Shape::Monotone},
    {Ease::InOutQuint, "InOutQuint", 0.015625, 0.5, 0.984375, Shape::Monotone},
    // 2^(10t - 10); 1 - 2^(-10t); 2^(20t - 10) / 2 below 1/2, else 1 - 2^(10 - 20t) / 2
    {Ease::InExpo, "InExpo", 0.00552427173, 0.03125, 0.176776695, Shape::Monotone},
    {Ease::OutExpo, "OutExpo", 0.823223305, 0.96875, 0.994475728, Shape::Monotone},
    {Ease::InOutExpo, "InOutExpo", 0.015625, 0.5, 0.984375, Shape::Monotone},
    // 1 - sqrt(1 - t^2); sqrt(1 - (t-1)^2); (1 - sqrt(1 - 4t^2)) / 2 below 1/2
    {Ease::InCirc, "InCirc", 0.0317541634, 0.133974596, 0.338562172, Shape::Monotone},
    {Ease::OutCirc, "OutCirc", 0.661437828, 0.866025404, 0.968245837, Shape::Monotone},
    {Ease::InOutCirc, "InOutCirc", 0.0669872981, 0.5, 0.933012702, Shape::Monotone},
    // (s+1) t^3 - s t^2 with s = 1.70158; InOut uses s = 1.70158 * 1.525 on u = 2t, halved
    {Ease::InBack, "InBack", -0.0641365625, -0.0876975, 0.1825903125, Shape::DipsBelow},
    {Ease::OutBack, "OutBack", 0.8174096875, 1.0876975, 1.0641365625, Shape::RisesAbove},
    {Ease::InOutBack, "InOutBack", -0.0996818437, 0.5, 1.0996818437, Shape::LeavesBoth},
    // -2^(10(t-1)) sin((t - 1 - p/4) 2pi/p) with p = 0.3; InOut: p = 0.45 on u = 2t, halved
    {Ease::InElastic, "InElastic", -0.00552427173, -0.015625, 0.0883883476, Shape::DipsBelow},
    {Ease::OutElastic, "OutElastic", 0.911611652, 1.015625, 1.00552427, Shape::RisesAbove},
    {Ease::InOutElastic, "InOutElastic", 0.0119694444, 0.5, 0.988030556, Shape::LeavesBoth},
    // Out: 7.5625 t^2 on [0, 1/2.75), then hops 7.5625 (t - c)^2 + 0.75 / 0.9375 / 0.984375
    {Ease::InBounce, "InBounce", 0.02734375, 0.234375, 0.52734375, Shape::Bounded},
    {Ease::OutBounce, "OutBounce", 0.47265625, 0.765625, 0.97265625, Shape::Bounded},
    {Ease::InOutBounce, "InOutBounce", 0.1171875, 0.5, 0.8828125, Shape::Bounded},
}};

// The three forms of one curve. The symmetry test reads the members by role, so swapping two of
// them in a row would make it fail.
struct Family {
    Ease in;
    Ease out;
    Ease inOut;
};

// Linear has no such forms and is left out, so ten families of three and Linear make up the 31
// rows of kCurves.
constexpr std::array<Family, 10> kFamilies = {{
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
}};

// Floats just below 1 lie about 6e-8 apart, so this leaves room for a handful of rounding steps
// but not for a wrong constant.
constexpr double kTolerance = 1e-6;
constexpr int kSteps = 1000;

// Divides afresh for each index instead of adding up steps, so no error gathers along the sweep
// and both ends are exact: 0 gives 0 and 1000 gives 1.
float GridPoint(int i) {
    return static_cast<float>(i) / static_cast<float>(kSteps);
}

// Ties the table's order to the enum's, so a new curve needs its row at the same position in
// kCurves.
TEST(EaseTest, AllEasesListsEveryCurveOnceInDeclarationOrder) {
    const auto all = AllEases();
    ASSERT_EQ(all.size(), kCurves.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i], kCurves[i].ease) << "at index " << i;
        // The curves are numbered from 1, so Linear at index 0 has the value 1 and InOutBounce at
        // index 30 has 31.
        EXPECT_EQ(static_cast<std::size_t>(all[i]), i + 1) << "at index " << i;
    }
    EXPECT_EQ(std::count(all.begin(), all.end(), Ease::Unset), 0);
}

// Compared exactly, because a tween has to land on its end value. The bare formulas do not all do
// so: InExpo at 0 would give 2^-10, about 0.00098.
TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const CurveCase& curve : kCurves) {
        SCOPED_TRACE(curve.name);
        EXPECT_EQ(Evaluate(curve.ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(curve.ease, 1.0f), 1.0f);
    }
}

// The three points are exact in binary, so the input adds no error. They cover both halves of an
// InOut curve and its join: InOutQuad at 0.75 is 1 - (2 - 1.5)^2 / 2 = 0.875.
TEST(EaseTest, CurvesMatchTheirFormulaAtQuarterPoints) {
    for (const CurveCase& curve : kCurves) {
        SCOPED_TRACE(curve.name);
        EXPECT_NEAR(Evaluate(curve.ease, 0.25f), curve.at25, kTolerance);
        EXPECT_NEAR(Evaluate(curve.ease, 0.5f), curve.at50, kTolerance);
        EXPECT_NEAR(Evaluate(curve.ease, 0.75f), curve.at75, kTolerance);
    }
}

// Checks the relations over the whole grid. For the Quad family at t = 0.25, Out is 0.4375 and In
// at the mirrored 0.75 is 0.5625, which add up to 1. The rule holds for Back and Elastic too,
// although they leave the unit range.
TEST(EaseTest, OutMirrorsInAndInOutIsPointSymmetric) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(EaseName(family.in));
        EXPECT_NEAR(Evaluate(family.inOut, 0.5f), 0.5, kTolerance);
        for (int i = 0; i <= kSteps; ++i) {
            const float t = GridPoint(i);
            // Taken from the mirrored index, so it is the same float that the sweep uses at that
            // point, without the rounding of 1 - t.
            const float mirror = GridPoint(kSteps - i);
            // An assertion that ends the test, so a broken curve reports its first bad point and
            // not up to a thousand of them.
            ASSERT_NEAR(Evaluate(family.out, t), 1.0 - Evaluate(family.in, mirror), kTolerance)
                << "t = " << t;
            ASSERT_NEAR(Evaluate(family.inOut, t), 1.0 - Evaluate(family.inOut, mirror), kTolerance)
                << "t = " << t;
        }
    }
}

TEST(EaseTest, OnlyBackAndElasticLeaveTheUnitRange) {
    for (const CurveCase& curve : kCurves) {
        SCOPED_TRACE(curve.name);
        // The value at 0 seeds the extremes and the comparison with the previous point, which is
        // why the sweep starts at index 1.
        float low = Evaluate(curve.ease, 0.0f);
        float high = low;
        float previous = low;
        bool decreased = false;
        for (int i = 1; i <= kSteps; ++i) {
            const float value = Evaluate(curve.ease, GridPoint(i));
            low = std::min(low, value);
            high = std::max(high, value);
            // The comparison is strict, so a flat stretch does not count as a decrease. It has no
            // tolerance either: a drop by one rounding step would fail a Monotone curve.
            if (value < previous) decreased = true;
            previous = value;
        }
        // Exact limits again, so a curve meant to stay in range may not exceed 1 even by rounding.
        const bool below = low < 0.0f;
        const bool above = high > 1.0f;
        switch (curve.shape) {
            case Shape::Monotone:
                EXPECT_FALSE(decreased);
                EXPECT_FALSE(below);
                EXPECT_FALSE(above);
                break;
            case Shape::Bounded:
                // Requires the turn back, so a row wrongly marked Bounded fails just as one
                // wrongly marked Monotone does.
                EXPECT_TRUE(decreased);
                EXPECT_FALSE(below);
                EXPECT_FALSE(above);
                break;
            // The last three shapes skip the check for a decrease because it follows: a curve from
            // 0 to 1 cannot pass below 0 or above 1 without falling somewhere.
            case Shape::DipsBelow:
                EXPECT_TRUE(below);
                EXPECT_FALSE(above);
                break;
            case Shape::RisesAbove:
                EXPECT_FALSE(below);
                EXPECT_TRUE(above);
                break;
            case Shape::LeavesBoth:
                EXPECT_TRUE(below);
                EXPECT_TRUE(above);
                break;
        }
    }
}

TEST(EaseTest, ProgressOutsideTheUnitRangeIsClamped) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const CurveCase& curve : kCurves) {
        SCOPED_TRACE(curve.name);
        const float start = Evaluate(curve.ease, 0.0f);
        const float end = Evaluate(curve.ease, 1.0f);
        EXPECT_EQ(Evaluate(curve.ease, -0.25f), start);
        EXPECT_EQ(Evaluate(curve.ease, -kInf), start);
        // NaN compares false with any number, so a plain range check can let it through. It must
        // count as the start, or it would spread into the tweened value.
        EXPECT_EQ(Evaluate(curve.ease, nan), start);
        EXPECT_EQ(Evaluate(curve.ease, 1.25f), end);
        EXPECT_EQ(Evaluate(curve.ease, kInf), end);
    }
}

TEST(EaseTest, UnsetEvaluatesAsTheDefaultCurve) {
    // If the default were Unset itself, the loop would compare a curve with itself and prove
    // nothing.
    ASSERT_NE(kDefaultEase, Ease::Unset);
    for (int i = 0; i <= kSteps; ++i) {
        const float t = GridPoint(i);
        ASSERT_EQ(Evaluate(Ease::Unset, t), Evaluate(kDefaultEase, t)) << "t = " << t;
    }
}

TEST(EaseTest, NamesRoundTrip) {
    for (const CurveCase& curve : kCurves) {
        EXPECT_EQ(EaseName(curve.ease), curve.name);
        EXPECT_EQ(EaseFromName(curve.name), std::optional<Ease>(curve.ease)) << curve.name;
    }
    // Unset has no row in kCurves, so its name is checked here in both directions.
    EXPECT_EQ(EaseName(Ease::Unset), "Unset");
    EXPECT_EQ(EaseFromName("Unset"), std::optional<Ease>(Ease::Unset));
    EXPECT_EQ(EaseFromName(""), std::optional<Ease>(Ease::Unset));
}

TEST(EaseTest, UnknownNamesAreRejected) {
    // Names match exactly: case counts, spaces are not trimmed and a prefix such as "InOut" is not
    // enough. "Unknown" is the name given to stray values and must not read back as a curve. The
    // last entry is seven characters long with its zero byte, which a comparison that stops at the
    // zero would take for Linear.
    constexpr std::array<std::string_view, 8> kUnknown = {
        "linear", "OUTQUAD", " OutQuad", "OutQuad ",
        "InOut",  "Bogus",   "Unknown",  std::string_view("Linear\0", 7),
    };
    for (std::string_view name : kUnknown) {
        EXPECT_EQ(EaseFromName(name), std::nullopt) << '"' << name << '"';
    }
}

TEST(EaseTest, ValueOutsideTheEnumIsNamedUnknownAndDoesNotEase) {
    const auto stray = static_cast<Ease>(99);
    EXPECT_EQ(EaseName(stray), "Unknown");
    // A value with no curve gives the progress back unchanged, so such a tween would still run
    // from start to end in a straight line.
    EXPECT_EQ(Evaluate(stray, 0.3f), 0.3f);
}

}  // namespace
}  // namespace engine
