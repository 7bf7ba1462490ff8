#pragma once
// Where the editor's parts stand in its window, in window coordinates (from the top left,
// as the mouse has them): the tool bar along the top, the hierarchy on the left, the
// inspector on the right, the log along the bottom and the scene view in the middle.
#include <glm/vec2.hpp>

struct EditorLayout {
    struct Box {
        glm::vec2 min{0.0f};
        glm::vec2 size{0.0f};
        bool Contains(glm::vec2 point) const {
            return point.x >= min.x && point.y >= min.y && point.x < min.x + size.x &&
                   point.y < min.y + size.y;
        }
    };
    Box toolbar, hierarchy, inspector, log, sceneView;

    static constexpr float toolbarHeight = 40;
    static constexpr float hierarchyWidth = 260;
    static constexpr float inspectorWidth = 340;
    static constexpr float logHeight = 170;

    static EditorLayout For(glm::vec2 windowSize);
};
