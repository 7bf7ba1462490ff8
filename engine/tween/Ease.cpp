#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace engine {
namespace {

using std::numbers::pi;

// Back overshoot, and the larger one InOutBack uses so each half overshoots as far.
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

// Elastic: amplitude 1, period as a fraction of the duration. With amplitude 1 the phase shift
// is a quarter period, which puts the wave's zero crossing at the curve's end point.
constexpr double kElasticPeriod = 0.3;
constexpr double kElasticInOutPeriod = 0.45;

// Names in declaration order, so the enum value is the index.
constexpr std::array<std::string_view, 32> kNames = {
    "Unset",     "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",
    "OutQuad",   "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",
    "OutQuart",  "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",
    "OutExpo",   "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",
    "OutBack",   "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce",
    "OutBounce", "InOutBounce",
};
static_assert(static_cast<std::size_t>(Ease::InOutBounce) + 1 == kNames.size());

constexpr std::array<Ease, kNames.size() - 1> MakeAllEases() {
    std::array<Ease, kNames.size() - 1> eases{};
    for (std::size_t i = 0; i < eases.size(); ++i)
        eases[i] = static_cast<Ease>(i + 1);
    return eases;
}
constexpr std::array<Ease, kNames.size() - 1> kAllEases = MakeAllEases();

// t^n for the polynomial families.
double Power(double t, int n) {
    double result = 1.0;
    for (int i = 0; i < n; ++i)
        result *= t;
    return result;
}

double InPower(double t, int n) {
    return Power(t, n);
}
double OutPower(double t, int n) {
    return 1.0 - Power(1.0 - t, n);
}
double InOutPower(double t, int n) {
    // Each half is the In/Out curve squeezed into half the time and half the height.
    if (t < 0.5) return Power(2.0 * t, n) / 2.0;
    return 1.0 - Power(2.0 - 2.0 * t, n) / 2.0;
}

double InExpo(double t) {
    return t == 0.0 ? 0.0 : std::exp2(10.0 * t - 10.0);
}
double OutExpo(double t) {
    return t == 1.0 ? 1.0 : 1.0 - std::exp2(-10.0 * t);
}
double InOutExpo(double t) {
    if (t == 0.0 || t == 1.0) return t;
    if (t < 0.5) return std::exp2(20.0 * t - 10.0) / 2.0;
    return (2.0 - std::exp2(10.0 - 20.0 * t)) / 2.0;
}

double InCirc(double t) {
    return 1.0 - std::sqrt(1.0 - t * t);
}
double OutCirc(double t) {
    return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
}
double InOutCirc(double t) {
    if (t < 0.5) return (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0;
    const double u = 2.0 - 2.0 * t;
    return (1.0 + std::sqrt(1.0 - u * u)) / 2.0;
}

// The cubic t^3 plus an overshoot term that vanishes at both ends, written that way so the end
// points come out exact.
double InBack(double t) {
    return t * t * t + kBack * t * t * (t - 1.0);
}
double OutBack(double t) {
    const double u = t - 1.0;
    return 1.0 + u * u * u + kBack * u * u * (u + 1.0);
}
double InOutBack(double t) {
    if (t < 0.5) {
        const double u = 2.0 * t;
        return (u * u * u + kBackInOut * u * u * (u - 1.0)) / 2.0;
    }
    const double u = 2.0 * t - 2.0;
    return (2.0 + u * u * u + kBackInOut * u * u * (u + 1.0)) / 2.0;
}

double InElastic(double t) {
    if (t == 0.0 || t == 1.0) return t;
    const double shift = kElasticPeriod / 4.0;
    const double u = t - 1.0;
    return -std::exp2(10.0 * u) * std::sin((u - shift) * 2.0 * pi / kElasticPeriod);
}
double OutElastic(double t) {
    if (t == 0.0 || t == 1.0) return t;
    const double shift = kElasticPeriod / 4.0;
    return std::exp2(-10.0 * t) * std::sin((t - shift) * 2.0 * pi / kElasticPeriod) + 1.0;
}
double InOutElastic(double t) {
    if (t == 0.0 || t == 1.0) return t;
    const double shift = kElasticInOutPeriod / 4.0;
    const double u = 2.0 * t - 1.0;
    const double wave = std::sin((u - shift) * 2.0 * pi / kElasticInOutPeriod);
    if (t < 0.5) return -std::exp2(10.0 * u) * wave / 2.0;
    return std::exp2(-10.0 * u) * wave / 2.0 + 1.0;
}

// Four parabolic hops of shrinking height; the others are built from this one.
double OutBounce(double t) {
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return k * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}
double InBounce(double t) {
    return 1.0 - OutBounce(1.0 - t);
}
double InOutBounce(double t) {
    if (t < 0.5) return (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0;
    return (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
}

double EvaluateClamped(Ease ease, double t) {
    switch (ease) {
        case Ease::Unset:
            return EvaluateClamped(kDefaultEase, t);
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0 - std::cos(t * pi / 2.0);
        case Ease::OutSine:
            return std::sin(t * pi / 2.0);
        case Ease::InOutSine:
            return (1.0 - std::cos(t * pi)) / 2.0;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return OutExpo(t);
        case Ease::InOutExpo:
            return InOutExpo(t);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return OutCirc(t);
        case Ease::InOutCirc:
            return InOutCirc(t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return OutBack(t);
        case Ease::InOutBack:
            return InOutBack(t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOutBounce(t);
    }
    // A value cast from outside the enum: no easing rather than garbage.
    return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Written so that NaN lands on 0 as well: a broken progress value must not poison the
    // tweened property.
    double clamped = 0.0;
    if (t > 0.0f) clamped = t < 1.0f ? static_cast<double>(t) : 1.0;
    return static_cast<float>(EvaluateClamped(ease, clamped));
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

std::optional<Ease> EaseFromName(std::string_view name) {
    if (name.empty()) return Ease::Unset;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

std::span<const Ease> AllEases() {
    return kAllEases;
}

}  // namespace engine
