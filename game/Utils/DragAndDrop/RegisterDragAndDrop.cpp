/*
 * Fills the two registries with text names for the three grid components. Each Field call pairs a
 * string with a member pointer, and the last entry does the same for a method. The strings repeat
 * the member names letter for letter, mixed capitals included, but renaming a member does not
 * rename its string.
 */
#include "game/Utils/DragAndDrop/RegisterDragAndDrop.h"

#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"

using engine::MethodRegistry;
using engine::TypeRegistry;
using namespace com::bramvik::tools::GridSystem;

void RegisterDragAndDrop() {
    TypeRegistry::RegisterComponent<Grid>("Grid")
        .ActsWhileEditing()
        .Field("gridId", &Grid::gridId)
        .Field("floorMask", &Grid::floorMask)
        .Field("debugEvents", &Grid::debugEvents)
        .Field("minimumRangeToPoint", &Grid::minimumRangeToPoint)
        .Field("pointCenterTemplate", &Grid::pointCenterTemplate)
        .Field("gridPoints", &Grid::gridPoints)
        .Field("pointCreationOffset", &Grid::pointCreationOffset)
        .Field("pointsColor", &Grid::pointsColor)
        .Field("gridCenterColor", &Grid::gridCenterColor)
        .Field("gizmoSize", &Grid::gizmoSize);
    // ownerGrid, gridGUID and currentOccupier are public too but stay out of the list: FindGrid,
    // Awake and LinkGridObject set them at run time.
    TypeRegistry::RegisterComponent<GridPoint>("GridPoint")
        .Field("gridId", &GridPoint::gridId)
        .Field("floorImage", &GridPoint::floorImage)
        .Field("pointOffset", &GridPoint::pointOffset);
    // Every public data member of GridObject is listed, hooks in the same way as numbers and
    // colours; a new one needs its own line here.
    TypeRegistry::RegisterComponent<GridObject>("GridObject")
        .Field("gridId", &GridObject::gridId)
        .Field("centerOnStart", &GridObject::centerOnStart)
        .Field("dragCooldown", &GridObject::dragCooldown)
        .Field("birdObject", &GridObject::birdObject)
        .Field("liftHeightAdd", &GridObject::liftHeightAdd)
        .Field("liftDurationUp", &GridObject::liftDurationUp)
        .Field("liftDurationDown", &GridObject::liftDurationDown)
        .Field("liftEasingUp", &GridObject::liftEasingUp)
        .Field("liftEasingDown", &GridObject::liftEasingDown)
        .Field("draggingPhantomTemplate", &GridObject::draggingPhantomTemplate)
        .Field("phantomMainColor", &GridObject::phantomMainColor)
        .Field("recolorPhantom", &GridObject::recolorPhantom)
        .Field("phantomGoodColor", &GridObject::phantomGoodColor)
        .Field("phantomBadColor", &GridObject::phantomBadColor)
        .Field("onStartCenter", &GridObject::onStartCenter)
        .Field("onStartDrag", &GridObject::onStartDrag)
        .Field("onPhantomTouchPoint", &GridObject::onPhantomTouchPoint)
        .Field("OnDragging", &GridObject::OnDragging)
        .Field("onDraggingFrequency", &GridObject::onDraggingFrequency)
        .Field("OnStopDrag", &GridObject::OnStopDrag)
        .Field("OnRelocateSuccess", &GridObject::OnRelocateSuccess)
        .Field("OnRelocateFailure", &GridObject::OnRelocateFailure);
    // The template arguments give the owner and the single parameter's type. While the point has a
    // grid, a marker state set by this call lasts only until the point's next Update sets it
    // again.
    MethodRegistry::Add<GridPoint, bool>("GridPoint", "SetFloorImage", &GridPoint::SetFloorImage);
}
