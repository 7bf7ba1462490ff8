/*
 * Lays children out by their order under the transform: each layout rebuilds the child list, turns
 * an index into a coordinate along the chosen axis and writes it back as a local position.
 * Coordinates on the other axes are zeroed or kept according to the lock.
 */
#include "game/Utils/SimpleSceneObjectGrid.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"

namespace {

// Blue leaves the switch and shares the final return, so every path yields a name.
const char* DirectionName(SimpleSceneObjectGrid::GridDirection direction) {
    switch (direction) {
        case SimpleSceneObjectGrid::GridDirection::Red:
            return "Red";
        case SimpleSceneObjectGrid::GridDirection::Green:
            return "Green";
        case SimpleSceneObjectGrid::GridDirection::Blue:
            break;
    }
    return "Blue";
}

// The coordinate index of an axis: red 0 (X), green 1 (Y), blue 2 (Z).
int AxisOf(SimpleSceneObjectGrid::GridDirection direction) {
    switch (direction) {
        case SimpleSceneObjectGrid::GridDirection::Red:
            return 0;
        case SimpleSceneObjectGrid::GridDirection::Green:
            return 1;
        case SimpleSceneObjectGrid::GridDirection::Blue:
            break;
    }
    return 2;
}

// Tells whether the setting covers the axis with that index; All covers each of the three.
bool Locks(SimpleSceneObjectGrid::LockedAxis locked, int axis) {
    using L = SimpleSceneObjectGrid::LockedAxis;
    switch (locked) {
        case L::Blue:
            return axis == 2;
        case L::Red:
            return axis == 0;
        case L::Green:
            return axis == 1;
        case L::BlueRed:
            return axis == 2 || axis == 0;
        case L::BlueGreen:
            return axis == 2 || axis == 1;
        case L::RedGreen:
            return axis == 0 || axis == 1;
        case L::All:
            break;
    }
    return true;
}

}  // namespace

void SimpleSceneObjectGrid::Update() {
    if (workInPlayMode) SortObjects();
}

void SimpleSceneObjectGrid::SortObjects() {
    gameObject().name = fmt::format("{} [{} Grid]", prefix, DirectionName(direction));
    children.clear();
    for (engine::Transform* child : transform().children())
        children.emplace_back(child);
    // A lone child keeps its position, though the object has been renamed and the list refreshed
    // by now.
    if (children.size() < 2) return;
    const int n = static_cast<int>(children.size());
    const float s = flip ? -spacing : spacing;
    // A whole number of units, not of spacings, taken off after the flip.
    const int c = alignment == Alignment::Centered ? n / 2 : 0;
    // With four children at spacing 1, Centered gives -2, -1, 0, 1 and Sided gives 0, 1, 2, 3.
    for (int i = 0; i < n; ++i) {
        engine::Transform& child = *children[static_cast<std::size_t>(i)];
        child.SetLocalPosition(
            GetNewPosition(s * static_cast<float>(i) - static_cast<float>(c), child));
    }
}

// Starts from the child's present position, so an unlocked axis keeps its value. With direction
// Blue and only Red locked, a child at (3, 4, 9) given 1 moves to (0, 4, 1).
glm::vec3 SimpleSceneObjectGrid::GetNewPosition(float newPos,
                                                const engine::Transform& reference) const {
    const int axis = AxisOf(direction);
    glm::vec3 position = reference.localPosition();
    for (int other = 0; other < 3; ++other)
        if (other != axis && Locks(lockedAxis, other)) position[other] = 0;
    position[axis] = newPos;
    return position;
}
