#pragma once
// Makes a character or an object draggable between the points of one grid: a touch on it
// lifts its lifted child and shows its phantom where it would land; it follows the floor
// under the finger; on release it moves onto the grid's drop point (a successful
// relocation) or jumps back to where it stood (a failed one). Each step fires a hook.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Hook.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/Utils/DragAndDrop/GridPoint.h"

class GameVariables;
namespace engine {
class Material;
}

namespace com::bramvik::tools::GridSystem {

class Grid;
class GridPoint;

class GridObject : public engine::Component {
  public:
    std::string gridId;
    engine::Ref<GridPoint> centerOnStart;
    float dragCooldown = 0.2f;
    engine::Ref<engine::Transform> birdObject;
    float liftHeightAdd = 0;
    float liftDurationUp = 0.2f;
    float liftDurationDown = 0.2f;
    engine::Ease liftEasingUp = engine::Ease::Linear;
    engine::Ease liftEasingDown = engine::Ease::Linear;
    std::string draggingPhantomTemplate;  // template path; required
    glm::vec4 phantomMainColor{0.0f};
    bool recolorPhantom = false;
    glm::vec4 phantomGoodColor{0.0f};
    glm::vec4 phantomBadColor{0.0f};
    engine::Hook onStartCenter;
    engine::Hook onStartDrag;
    engine::Hook
        onPhantomTouchPoint;  // the phantom was put on a point it did not stand on the frame before
    engine::Hook OnDragging;
    float onDraggingFrequency = 1;
    engine::Hook OnStopDrag;
    engine::Hook OnRelocateSuccess;
    engine::Hook OnRelocateFailure;

    const engine::Ref<GridPoint>& currentPoint() const { return lastPoint_; }
    engine::Transform& phantomTransform() const;
    engine::Hook& onTouchGridPoint() { return onPhantomTouchPoint; }
    Grid* gridOwner();
    bool dragging() const { return dragging_; }
    bool active() const { return active_; }

    void ResetPhantomPosition();
    // Takes effect only before the object is first enabled.
    void AssignToNewGridPoint(GridPoint* newPoint) { centerOnStart = newPoint; }
    // The grid tells the object where it put the phantom (none: back under the object).
    void PhantomPlacedOn(GridPoint* point);

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void FindGrid();
    void CenterBeginning();
    void OnTouchStart();
    void WhileHolding();
    void OnRelease();
    void LiftBird();
    void DropBird();
    void SpawnPhantom();
    void HidePhantom();
    void GetPhantomMaterials();
    void RecolorPhantomValidation();
    void ResetPhantomColor();
    void SetDragActive(bool newStatus) { active_ = newStatus; }
    void KillLiftTween();
    engine::Routine Cooldown();
    engine::Routine DraggingEvent();

    GameVariables* gameVariables = nullptr;
    bool grabCoolingDown = false;
    bool active_ = false;
    bool matsGotten = false;
    std::vector<engine::Material*> phantomMaterials;
    engine::Ref<Grid> ownerGrid;
    engine::Ref<GridPoint> lastPoint_;
    engine::Ref<engine::SceneObject> phantomSpawnedObject;
    glm::vec3 startingPosition{0.0f};
    bool touchStarted = false;
    bool touchEnded = false;
    bool dragging_ = false;
    bool touchDragEventWaiting = false;
    engine::Tween LiftTween;
    engine::Ref<GridPoint> phantomPoint_;  // where the grid put the phantom last frame
};

}  // namespace com::bramvik::tools::GridSystem
