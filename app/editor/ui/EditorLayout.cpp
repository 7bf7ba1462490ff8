#include "app/editor/ui/EditorLayout.h"

#include <glm/common.hpp>

EditorLayout EditorLayout::For(glm::vec2 windowSize) {
    EditorLayout layout;
    const float width = windowSize.x, height = windowSize.y;
    const float middle = glm::max(height - toolbarHeight - logHeight, 1.0f);
    layout.toolbar = {{0, 0}, {width, toolbarHeight}};
    layout.hierarchy = {{0, toolbarHeight}, {hierarchyWidth, middle}};
    layout.inspector = {{glm::max(width - inspectorWidth, hierarchyWidth), toolbarHeight},
                        {inspectorWidth, middle}};
    layout.log = {{0, toolbarHeight + middle}, {width, logHeight}};
    layout.sceneView = {{hierarchyWidth, toolbarHeight},
                        {glm::max(width - hierarchyWidth - inspectorWidth, 1.0f), middle}};
    return layout;
}
