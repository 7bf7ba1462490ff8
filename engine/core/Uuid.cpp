/*
 * Draws two 64-bit values, overwrites six bits with the version and variant, and prints the result
 * as five hex groups, zero-padded to keep the length fixed.
 */
#include "engine/core/Uuid.h"

#include <fmt/format.h>

#include "engine/core/Random.h"

namespace engine {

std::string Uuid::NewV4() {
    std::uint64_t high = Random::General()();
    std::uint64_t low = Random::General()();
    high = (high & ~0xf000ull) | 0x4000ull;            // version 4
    low = (low & ~(0xc0ull << 56)) | (0x80ull << 56);  // variant 10xx
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xffff,
                       high & 0xffff, low >> 48, low & 0xffffffffffffull);
}

}  // namespace engine
