/*
 * Matches the dragged object to a free slot and keeps the list of slots. GridObject announces
 * itself through SetMovingObject; from then on Update asks ClosestPoint for a slot, moves the
 * phantom and sets canDrop_ and lastPoint_ together, so a true canDrop comes with a point.
 * GridObject reads both on release and then passes null to end the matching. The editing
 * operations change the hierarchy and bring gridPoints up to date afterwards.
 */
#include "game/Utils/DragAndDrop/Grid.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Templates.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"

namespace com::bramvik::tools::GridSystem {

glm::vec2 Grid::PointerPosition() {
    if (engine::Input::touchCount() > 0) return engine::Input::GetTouch(0).position;
    return engine::Input::mousePosition();
}

void Grid::GetChildrenPoints() {
    gridPoints.clear();
    const std::vector<GridPoint*> collected =
        gameObject().GetComponentsInChildren<GridPoint>(false);
    for (std::size_t i = 0; i < collected.size(); ++i) {
        GridPoint* point = collected[i];
        // The index counts skipped points too: if the second of three belongs to another grid, the
        // names are Point 0 and Point 2.
        if (point->gridId != gridId) continue;
        gridPoints.emplace_back(point);
        point->gameObject().name = "Point " + std::to_string(i);
    }
}

std::vector<GridPoint*> Grid::GatheredPoints() const {
    std::vector<GridPoint*> gathered;
    for (GridPoint* point : gameObject().GetComponentsInChildren<GridPoint>(false))
        if (point->gridId == gridId) gathered.push_back(point);
    return gathered;
}

void Grid::SetMovingObject(GridObject* gridObject) {
    currentlyMovingObject_ = gridObject;
    // Cleared at once instead of at the next Update, so a stale permission does not outlive the
    // drag.
    if (!gridObject) canDrop_ = false;
}

glm::vec3 Grid::PositionForParent() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return lastParentPosition;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(camera->ScreenPointToRay(PointerPosition()), floorMask, hit))
        lastParentPosition = hit.point;
    return lastParentPosition;
}

std::vector<GridPoint*> Grid::points() const {
    std::vector<GridPoint*> copy;
    // The entries keep their places, and one whose point is gone comes out as null, so callers
    // must check.
    for (const auto& point : gridPoints)
        copy.push_back(point.get());
    return copy;
}

GridPoint* Grid::ClosestPoint() const {
    GridObject* moving = currentlyMovingObject_.get();
    if (!moving) return nullptr;
    GridPoint* best = nullptr;
    float bestDistance = 0;
    for (const auto& ref : gridPoints) {
        GridPoint* point = ref.get();  // a point destroyed during play is passed over
        // InRange, with the distance worked out once.
        if (!point || point->occupier()) continue;
        const float distance = point->DistanceTo(moving->transform());
        // The limit itself is out of range: with a minimumRangeToPoint of 3, a point at 2.9
        // qualifies and one at exactly 3 does not.
        if (distance >= minimumRangeToPoint) continue;
        if (!best || distance < bestDistance) {  // strictly nearer: the earlier point wins a tie
            best = point;
            bestDistance = distance;
        }
    }
    return best;
}

void Grid::Start() {
    GetChildrenPoints();
}

void Grid::EditorUpdate() {
    const std::uint64_t stamp = transform().worldStamp();
    // The stored stamp starts at the largest 64-bit value, so the first editor update normally
    // gathers the points.
    if (stamp == editedStamp_) return;
    editedStamp_ = stamp;
    GetChildrenPoints();
}

void Grid::Update() {
    GridObject* moving = currentlyMovingObject_.get();
    if (!moving) {
        lastPoint_ = nullptr;
        canDrop_ = false;
        return;
    }
    GridPoint* best = ClosestPoint();
    if (!best) {
        lastPoint_ = nullptr;
        canDrop_ = false;
        // With no slot in range the phantom returns to the dragged object instead of staying on
        // the last slot.
        moving->ResetPhantomPosition();
        return;
    }
    engine::Transform& phantom = moving->phantomTransform();
    phantom.SetPosition(best->point());
    phantom.SetRotation(best->rotation());
    moving->PhantomPlacedOn(best);
    lastPoint_ = best;
    canDrop_ = true;
}

void Grid::AddNewPoint() {
    engine::SceneObject& object = engine::World::Get().CreateObject("GridPoint", &transform());
    object.transform().SetLocalPosition(glm::vec3(1, 0, 0) + pointCreationOffset);
    object.AddComponent<GridPoint>().gridId = gridId;
    GetChildrenPoints();
}

void Grid::AddNewPointFromTemplate() {
    engine::SceneObject* original = engine::Templates::Get(pointCenterTemplate);
    // Checked on the template, inactive children included, before a copy is made; the copy can
    // then be given its gridId without another check.
    if (!original || !original->GetComponentInChildren<GridPoint>(true)) {
        engine::Log::Error(
            "The template '{}' cannot be used because it is missing a grid point component!",
            pointCenterTemplate);
        return;
    }
    engine::SceneObject& copy = engine::Instantiate(*original, &transform());
    copy.transform().SetLocalPosition(glm::vec3(1, 0, 0) + pointCreationOffset);
    copy.GetComponentInChildren<GridPoint>(true)->gridId = gridId;
    GetChildrenPoints();
}

void Grid::RemovePoint(GridPoint* gridPoint) {
    if (!gridPoint) return;
    // Made before the destruction, because the raw pointer must not be used afterwards and the
    // list entry still has to be found.
    const engine::Ref<GridPoint> removed(gridPoint);
    engine::World::Get().DestroyImmediate(gridPoint->gameObject());
    std::erase(gridPoints, removed);
}

bool Grid::PointArrayNull() {
    if (gridPoints.empty()) return false;
    // Only the first entry is tested, and when it is absent the whole list is emptied.
    // DebugDrawing calls this, so drawing can change gridPoints.
    if (!gridPoints.front()) {
        CleanArray();
        return true;
    }
    return false;
}

std::vector<Grid::DebugMarker> Grid::DebugDrawing() {
    // The centre is drawn larger than the points: 0.55 against 0.3 with the default gizmoSize.
    std::vector<DebugMarker> markers{{transform().position(), gridCenterColor, gizmoSize + 0.25f}};
    if (PointArrayNull()) return markers;
    for (const auto& point : gridPoints)
        if (point) markers.push_back({point->point(), pointsColor, gizmoSize});
    return markers;
}

}  // namespace com::bramvik::tools::GridSystem
