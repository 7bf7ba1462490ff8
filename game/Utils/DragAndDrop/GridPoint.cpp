/*
 * Answers for one slot where an object would land, whether the slot is free and near enough, and
 * who holds it. Every frame it also matches its floor marker to whether its grid has an object on
 * the move. The grid is looked up by id in Start, and without one Update leaves the marker as it
 * is.
 */
#include "game/Utils/DragAndDrop/GridPoint.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Uuid.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridFinder.h"
#include "game/Utils/DragAndDrop/GridObject.h"

namespace com::bramvik::tools::GridSystem {

glm::vec3 GridPoint::point() const {
    // The offset is added along world axes, so turning the point does not swing its drop position.
    return transform().position() + pointOffset;
}

glm::quat GridPoint::rotation() const {
    return transform().rotation();
}

std::string GridPoint::getGridFullName() const {
    return gridId + "_" + name() + "_" + gridGUID;
}

bool GridPoint::InRange(const GridObject& gridObject, float minimum) const {
    // A taken point is out of range even for the object that stands on it.
    if (occupier_) return false;
    return glm::distance(point(), gridObject.transform().position()) < minimum;
}

float GridPoint::DistanceTo(const engine::Transform& t) const {
    return glm::distance(point(), t.position());
}

void GridPoint::LinkGridObject(GridObject* gridObject) {
    occupier_ = gridObject;
    currentOccupier = gridObject ? &gridObject->gameObject() : nullptr;
}

void GridPoint::SetFloorImage(bool newStatus) {
    if (engine::SceneObject* image = floorImage.get()) image->SetActive(newStatus);
}

void GridPoint::Awake() {
    gridGUID = engine::Uuid::NewV4();
}

void GridPoint::Start() {
    FindGrid();
}

void GridPoint::Update() {
    // Each reference resolved once: this runs for every point, every frame.
    const Grid* grid = ownerGrid.get();
    if (!grid) return;
    SetFloorImage(static_cast<bool>(grid->currentlyMovingObject()));
}

void GridPoint::FindGrid() {
    ownerGrid = GridFinder::FindGridWithID(gridId);
}

}  // namespace com::bramvik::tools::GridSystem
