#pragma once
// Lines the children of its object up along one axis at even spacing, and names its
// object after the layout ("Object [Blue Grid]"). Lays out on every editor update, and
// every frame of play when workInPlayMode is set. Axes are named by colour: red is X,
// green is Y, blue is Z.
#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "engine/core/Component.h"

class SimpleSceneObjectGrid : public engine::Component {
  public:
    enum class GridDirection { Blue = 0, Red = 1, Green = 2 };
    // The axes, besides the direction's, whose coordinate is forced to 0.
    enum class LockedAxis {
        Blue = 0,
        Red = 1,
        Green = 2,
        BlueRed = 3,
        BlueGreen = 4,
        RedGreen = 5,
        All = 6
    };
    enum class Alignment { Centered = 0, Sided = 1 };

    bool workInPlayMode = false;
    GridDirection direction = GridDirection::Blue;
    LockedAxis lockedAxis = LockedAxis::All;
    Alignment alignment = Alignment::Centered;
    float spacing = 1;
    bool flip = false;
    std::string prefix = "Object";
    std::vector<engine::Ref<engine::Transform>> children;  // as found by the last layout

    void Update() override;
    void EditorUpdate() override { SortObjects(); }

  private:
    void SortObjects();
    glm::vec3 GetNewPosition(float newPos, const engine::Transform& reference) const;
};
