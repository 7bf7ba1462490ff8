/*
 * Keeps two 64-bit Mersenne Twister streams in one file-wide state and draws numbers from them.
 * Seeding restarts both, and draws from one never advance the other.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {
namespace {

constexpr std::uint64_t kDefaultSeed = 1;
constexpr std::uint64_t kGeneralStreamSalt = 0x9e3779b97f4a7c15ull;

struct RandomState {
    std::uint64_t seed = kDefaultSeed;
    std::mt19937_64 shared{kDefaultSeed};
    std::mt19937_64 general{kDefaultSeed ^ kGeneralStreamSalt};
};

RandomState state;

}  // namespace

void Random::Seed(std::uint64_t seed) {
    state.seed = seed;
    state.shared.seed(seed);
    // The salt gives this stream a different seed, so it does not repeat the shared one's numbers.
    state.general.seed(seed ^ kGeneralStreamSalt);
}

std::uint64_t Random::seed() {
    return state.seed;
}

std::uint64_t Random::ClockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

int Random::Range(std::mt19937_64& generator, int minInclusive, int maxExclusive) {
    // An empty or reversed range uses up no draw, and the modulo below never sees a zero span.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since the span from -2000000000 to 2000000000 does not fit an
    // int.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // For 3 to 7 the span is 4, so a raw draw of 10 leaves 2 and gives 5.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(generator() % span));
}

float Random::Range(std::mt19937_64& generator, float minInclusive, float maxInclusive) {
    // 24 random bits over [0, 2^24 - 1] so that both ends can be drawn.
    const float unit = static_cast<float>(generator() >> 40) / static_cast<float>((1u << 24) - 1);
    return minInclusive + (maxInclusive - minInclusive) * unit;
}

int Random::Range(int minInclusive, int maxExclusive) {
    return Range(state.shared, minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return Range(state.shared, minInclusive, maxInclusive);
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

std::mt19937_64& Random::General() {
    return state.general;
}

}  // namespace engine
