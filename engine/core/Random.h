#pragma once
// The shared seeded generator. Range(int a, int b) draws from [a, b); Range(float a,
// float b) from [a, b]. General() is a second stream, fixed by the same seed, for code
// that wants a generator of its own, so that a seeded run repeats end to end.
#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t seed();
    // A seed from the clock, for runs that name none.
    static std::uint64_t ClockSeed();

    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]

    static std::mt19937_64& General();

    // Draws of the given generator with the same ranges as the shared one.
    static int Range(std::mt19937_64& generator, int minInclusive, int maxExclusive);
    static float Range(std::mt19937_64& generator, float minInclusive, float maxInclusive);
};

}  // namespace engine
