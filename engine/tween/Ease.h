#pragma once
// Easing curves for tweens: the classic Penner set, each mapping progress t in [0,1] to an
// eased fraction that starts at 0 and ends at 1 (Back and Elastic overshoot on the way).
#include <optional>
#include <span>
#include <string_view>

namespace engine {

// Unset means "use the tween system's default curve" (kDefaultEase).
enum class Ease {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased value at progress t. t is clamped to [0,1] (NaN counts as 0); Unset evaluates as
// kDefaultEase.
float Evaluate(Ease ease, float t);

// The enumerator's name ("Linear", "InSine", ..., "Unset"); "Unknown" for a value outside the
// enum.
std::string_view EaseName(Ease ease);

// The curve with exactly that name; "" also means Unset. Anything else gives nullopt.
std::optional<Ease> EaseFromName(std::string_view name);

// Every curve except Unset, in declaration order (for editors and tests).
std::span<const Ease> AllEases();

}  // namespace engine
