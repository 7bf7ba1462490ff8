/*
 * Picks the strongest status among several objects in one pass and moves an object to its grid
 * object's current point.
 */
#include "game/GameLogic/ObjectBehaviour.h"

#include "engine/core/SceneObject.h"
#include "game/GameLogic/NegatingStatus.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"

NegatingStatus* ObjectBehaviour::GetBestStatus(const std::vector<ObjectBehaviour*>& objects) {
    if (objects.empty()) return nullptr;
    NegatingStatus* best = objects.front()->negatingStatus;
    int bestPriority = best ? best->statusPriority : 0;
    for (ObjectBehaviour* object : objects) {
        // The comparison is strict, so an equal priority does not replace the earlier find: with
        // 2, 5, 5 the second entry is returned. List entries must not be null, though their status
        // may be.
        if (object->negatingStatus && object->negatingStatus->statusPriority > bestPriority) {
            best = object->negatingStatus;
            bestPriority = best->statusPriority;
        }
    }
    return best;
}

void ObjectBehaviour::RelocateNow(com::bramvik::tools::GridSystem::GridObject* gridObject) {
    // A missing argument or point fails this call with an error on the log.
    engine::Ref<com::bramvik::tools::GridSystem::GridObject> grid(gridObject);
    transform().SetPosition(grid->currentPoint().Require().point());
}
