#pragma once
// A slot of a grid: where an object lands, who stands on it, and a floor marker shown
// while an object of its grid is being dragged.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>

#include "engine/core/Component.h"

namespace com::bramvik::tools::GridSystem {

class Grid;
class GridObject;

class GridPoint : public engine::Component {
  public:
    std::string gridId;
    engine::Ref<engine::SceneObject> floorImage;
    engine::Ref<engine::SceneObject>
        currentOccupier;  // the occupier's object, for designers to see
    glm::vec3 pointOffset{0.0f};
    engine::Ref<Grid> ownerGrid;
    std::string gridGUID;

    // The drop position (world position plus pointOffset) and rotation.
    glm::vec3 point() const;
    glm::quat rotation() const;
    std::string getGridFullName() const;
    const engine::Ref<GridObject>& occupier() const { return occupier_; }

    // Free, and nearer to the object than `minimum` (strictly).
    bool InRange(const GridObject& gridObject, float minimum) const;
    float DistanceTo(const engine::Transform& t) const;
    // Makes the object the occupier (none clears it); no check of what stood here.
    void LinkGridObject(GridObject* gridObject);
    void SetFloorImage(bool newStatus);

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void FindGrid();
    engine::Ref<GridObject> occupier_;
};

}  // namespace com::bramvik::tools::GridSystem
