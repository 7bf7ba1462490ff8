/*
 * Lets the player pick up an object, drag it over the floor and drop it on a slot of its grid.
 * Start finds the grid by id, and without one Update does nothing. A grab registers the object
 * with the Grid, whose Update then moves the phantom through PhantomPlacedOn or
 * ResetPhantomPosition and decides whether a drop is allowed. OnRelease reads that decision,
 * settles on the new slot or goes back to startingPosition, and signs off from the grid. The
 * bird's lift is a tween of its local height, apart from the dragged position.
 */
#include "game/Utils/DragAndDrop/GridObject.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/GameLogic/GameVariables.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridFinder.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "game/Utils/InputManager.h"

namespace com::bramvik::tools::GridSystem {

using engine::Log;

engine::Transform& GridObject::phantomTransform() const {
    return phantomSpawnedObject->transform();
}

Grid* GridObject::gridOwner() {
    // Looks again when the reference is empty, so a grid that appears after Start can still be
    // found; FindGrid then switches Update back on as well.
    if (!ownerGrid) FindGrid();
    return ownerGrid.get();
}

void GridObject::Awake() {
    gameVariables = GameVariables::Default();
}

void GridObject::Start() {
    FindGrid();
    CenterBeginning();
}

void GridObject::Update() {
    if (!active_) return;
    // The order lets a grab take effect at once: WhileHolding already moves the object in the
    // frame in which OnTouchStart accepted it.
    OnTouchStart();
    WhileHolding();
    OnRelease();
}

void GridObject::FindGrid() {
    ownerGrid = GridFinder::FindGridWithID(gridId);
    if (!ownerGrid) {
        Log::Error("Grid with id '{}' was not found!", gridId);
        active_ = false;
        return;
    }
    active_ = true;
}

void GridObject::CenterBeginning() {
    GridPoint* point = centerOnStart.get();
    if (!point) return;
    if (point->gridId != gridId)
        Log::Error(
            "We can't center to the grid point with id '{}' because it doesn't match the object's "
            "grid id!",
            point->gridId);
    transform().SetPosition(point->point());
    transform().SetRotation(point->rotation());
    lastPoint_ = point;
    point->LinkGridObject(this);
    onStartCenter.Invoke();
}

void GridObject::OnTouchStart() {
    // The cooldown counts from the grab, not from the release, so a drag longer than dragCooldown
    // can be followed by a new one immediately.
    if (grabCoolingDown) return;
    touchStarted = InputManager::TouchingBegan();
    if (!touchStarted) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(Grid::PointerPosition()),
                                  gameVariables->draggablesMask, hit))
        return;
    if (hit.transform != &transform()) return;  // only the front-most draggable, and only this one
    Grid& grid = ownerGrid.Require();
    if (grid.NoGridPoints()) {
        Log::Warning("Cannot drag this object! The related grid does not have any grid points.");
        return;
    }
    StartCoroutine(Cooldown());
    onStartDrag.Invoke();
    // Must be saved before WhileHolding moves the object, since a failed drop returns here.
    startingPosition = transform().position();
    LiftBird();
    SpawnPhantom();
    dragging_ = true;
    // Forgetting the point of the last drag lets the first slot touched in this one raise
    // onPhantomTouchPoint, even if it is the same slot.
    phantomPoint_ = nullptr;
    grid.SetMovingObject(this);
    if (grid.debugEvents) Log::Info("Touch Started");
}

void GridObject::WhileHolding() {
    if (!dragging_) return;
    Grid& grid = ownerGrid.Require();
    transform().SetPosition(grid.PositionForParent());
    if (recolorPhantom) RecolorPhantomValidation();
    // The flag allows one waiting coroutine at a time. onDraggingFrequency is a wait in seconds,
    // so 0.5 gives about two events a second and a larger value gives fewer.
    if (!touchDragEventWaiting) StartCoroutine(DraggingEvent());
    if (grid.debugEvents) Log::Info("Dragging Now {}", engine::Time::time());
}

void GridObject::OnRelease() {
    // Only the dragged object asks the input: every other one would stop here anyway.
    if (!dragging_) return;
    touchEnded = InputManager::TouchingEnded();
    if (!touchEnded) return;
    dragging_ = false;
    // Stopped before either outcome, so that a lift still running cannot raise the bird again
    // after it has been put back.
    KillLiftTween();
    Grid& grid = ownerGrid.Require();
    const char* result;
    if (grid.canDrop()) {
        // Unlinking comes first, so that if the old and new points were the same one it would
        // still end up linked to this object.
        if (GridPoint* old = lastPoint_.get()) old->LinkGridObject(nullptr);
        lastPoint_ = grid.lastPoint();
        GridPoint& point = lastPoint_.Require();
        point.LinkGridObject(this);
        transform().SetPosition(point.point());
        transform().SetRotation(point.rotation());
        DropBird();
        OnRelocateSuccess.Invoke();
        result = "Relocate Success";
    } else {
        transform().SetPosition(startingPosition);
        // A failed drop puts the bird down at once, while a successful one lowers it with the
        // tween of DropBird.
        birdObject->SetLocalPosition(glm::vec3(0.0f));
        OnRelocateFailure.Invoke();
        result = "Relocate Failed";
    }
    if (grid.debugEvents) Log::Info("{}", result);
    // Called after the object has its final position, because the phantom is parked there.
    HidePhantom();
    OnStopDrag.Invoke();
    // Left until the result has been used, because passing null clears the grid's canDrop.
    grid.SetMovingObject(nullptr);
    if (grid.debugEvents) Log::Info("Touch Ended");
}

void GridObject::KillLiftTween() {
    if (!LiftTween) return;
    LiftTween.Kill();
    LiftTween = {};
}

void GridObject::LiftBird() {
    KillLiftTween();
    engine::Transform& bird = birdObject.Require();
    // Starting from zero gives each lift the same path, even when the grab interrupts a bird that
    // is still coming down.
    bird.SetLocalPosition(glm::vec3(0.0f));
    LiftTween =
        engine::Tweens::LocalMoveY(bird, liftHeightAdd, liftDurationUp).SetEase(liftEasingUp);
}

void GridObject::DropBird() {
    KillLiftTween();
    LiftTween = engine::Tweens::LocalMoveY(birdObject.Require(), 0, liftDurationDown)
                    .SetEase(liftEasingDown);
}

void GridObject::SpawnPhantom() {
    // The phantom is created on the first grab and only switched on and off afterwards.
    if (!phantomSpawnedObject) {
        phantomSpawnedObject = engine::Instantiate(draggingPhantomTemplate);
        if (!phantomSpawnedObject)
            Log::Error("GridObject on '{}': no phantom template '{}'", name(),
                       draggingPhantomTemplate);
    } else {
        phantomSpawnedObject->SetActive(true);
    }
    GetPhantomMaterials();
    phantomTransform().SetPosition(transform().position());
}

void GridObject::GetPhantomMaterials() {
    if (matsGotten) return;
    phantomMaterials.clear();
    for (engine::MeshRenderer* renderer :
         phantomSpawnedObject->GetComponentsInChildren<engine::MeshRenderer>(false))
        for (engine::Material* material : renderer->materials())
            phantomMaterials.push_back(material);
}

void GridObject::RecolorPhantomValidation() {
    if (phantomMaterials.empty()) return;
    // The answer is the one from the grid's latest Update, so the tint follows the same decision
    // that OnRelease uses.
    const glm::vec4 tint = ownerGrid->canDrop() ? phantomGoodColor : phantomBadColor;
    for (engine::Material* material : phantomMaterials)
        material->color = tint;
}

void GridObject::ResetPhantomColor() {
    for (engine::Material* material : phantomMaterials)
        material->color = phantomMainColor;
}

void GridObject::HidePhantom() {
    if (!phantomSpawnedObject) return;
    phantomTransform().SetPosition(transform().position());
    // Puts the neutral colour back before hiding, so that the next drag does not open with the
    // tint of this one.
    ResetPhantomColor();
    phantomSpawnedObject->SetActive(false);
}

void GridObject::ResetPhantomPosition() {
    phantomTransform().SetPosition(transform().position());
    phantomPoint_ = nullptr;
}

void GridObject::PhantomPlacedOn(GridPoint* point) {
    // The grid calls this every frame while a slot is in range, but the event marks only a change.
    // Frames on A, A, none, A raise it twice, because ResetPhantomPosition clears the point in
    // between.
    if (phantomPoint_.get() == point) return;
    phantomPoint_ = point;
    onPhantomTouchPoint.Invoke();
}

engine::Routine GridObject::Cooldown() {
    grabCoolingDown = true;
    co_await engine::WaitForSeconds(dragCooldown);
    grabCoolingDown = false;
}

engine::Routine GridObject::DraggingEvent() {
    touchDragEventWaiting = true;
    co_await engine::WaitForSeconds(onDraggingFrequency);
    OnDragging.Invoke();
    touchDragEventWaiting = false;
}

}  // namespace com::bramvik::tools::GridSystem
