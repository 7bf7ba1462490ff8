#include "tests/testkit/UniqueName.h"

#include <fmt/format.h>

#include <atomic>
#include <cstdint>
#include <random>

namespace testkit {

std::string UniqueName(std::string_view prefix) {
    static const std::uint64_t process = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) | device();
    }();
    static std::atomic<unsigned> count{0};
    return fmt::format("{}-{:016x}-{}", prefix, process, count++);
}

}  // namespace testkit
