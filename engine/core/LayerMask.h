#pragma once
#include <cstdint>
#include <initializer_list>

namespace engine {

// A set of the 32 layers, one bit each.
struct LayerMask {
    std::uint32_t value = 0;

    // Every layer whose bit is set, 31 included.
    bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (std::uint32_t{1} << layer)) != 0;
    }
    static LayerMask Of(std::initializer_list<int> layers) {
        LayerMask mask;
        for (int layer : layers)
            mask.value |= std::uint32_t{1} << layer;
        return mask;
    }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

}  // namespace engine
