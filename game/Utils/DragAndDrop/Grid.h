#pragma once
// A grid of slots. While one of its objects is dragged it finds, every frame, the free
// point in range nearest to the object, puts the object's phantom there and publishes
// canDrop and lastPoint for the release. It also gives the dragged object the floor
// point under the pointer.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

namespace com::bramvik::tools::GridSystem {

class GridObject;
class GridPoint;

class Grid : public engine::Component {
  public:
    std::string gridId;
    engine::LayerMask floorMask;
    bool debugEvents = false;
    float minimumRangeToPoint = 3;
    std::string pointCenterTemplate;  // template path of the editing operations' new points
    std::vector<engine::Ref<GridPoint>> gridPoints;
    glm::vec3 pointCreationOffset{0.0f};
    glm::vec4 pointsColor{0, 0, 1, 1};
    glm::vec4 gridCenterColor{0, 1, 0, 1};
    float gizmoSize = 0.3f;
    glm::vec3 lastParentPosition{0.0f};

    bool _debugEvents() const { return debugEvents; }
    const engine::Ref<GridObject>& currentlyMovingObject() const { return currentlyMovingObject_; }
    bool canDrop() const { return canDrop_; }
    const engine::Ref<GridPoint>& lastPoint() const { return lastPoint_; }

    // Lists the grid's points (active ones with its id, in hierarchy order) and names
    // them "Point {i}", i counting every point collected, of any id.
    void GetChildrenPoints();
    // The points GetChildrenPoints would list now, without renaming them: what the saved
    // list of a scene file must hold.
    std::vector<GridPoint*> GatheredPoints() const;
    void SetMovingObject(GridObject* gridObject);
    // The floor point under the pointer, or the last one found when the ray misses.
    glm::vec3 PositionForParent();
    std::vector<GridPoint*> points() const;
    bool NoGridPoints() const { return gridPoints.empty(); }

    // Editing operations for level designers.
    void AddNewPoint();
    void AddNewPointFromTemplate();
    void RemovePoint(GridPoint* gridPoint);

    // What a front end or tool draws to show the grid: its centre and its points.
    struct DebugMarker {
        glm::vec3 position;
        glm::vec4 color;
        float size;
    };
    std::vector<DebugMarker> DebugDrawing();

    // The mouse position, or the primary touch's on touch screens.
    static glm::vec2 PointerPosition();

    void Start() override;
    void Update() override;
    // While the level is edited: gathers the points again whenever the grid's transform
    // has changed since the last editor update, so that the saved list stays current.
    void EditorUpdate() override;

  private:
    GridPoint* ClosestPoint() const;
    bool PointArrayNull();
    void CleanArray() { gridPoints.clear(); }

    engine::Ref<GridObject> currentlyMovingObject_;
    bool canDrop_ = false;
    engine::Ref<GridPoint> lastPoint_;
    // The transform's stamp at the last edit-time gathering; none yet at first.
    std::uint64_t editedStamp_ = ~std::uint64_t{0};
};

}  // namespace com::bramvik::tools::GridSystem
