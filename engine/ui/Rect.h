#pragma once
// An axis-aligned rectangle: the minimum (bottom left) and maximum (top right) corners.
#include <glm/vec2.hpp>

namespace engine {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges included, so that a point on the border between two rects hits both.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    Rect Scaled(float factor) const { return {min * factor, max * factor}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
