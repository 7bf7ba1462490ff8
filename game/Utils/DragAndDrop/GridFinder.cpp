/*
 * Searches the grids one by one; if two share an id the first found wins, and no match gives null.
 */
#include "game/Utils/DragAndDrop/GridFinder.h"

#include "engine/core/SceneObject.h"
#include "game/Utils/DragAndDrop/Grid.h"

namespace com::bramvik::tools::GridSystem {

Grid* GridFinder::FindGridWithID(std::string_view id) {
    for (Grid* grid : engine::Component::FindObjectsOfType<Grid>())
        if (grid->gridId == id) return grid;
    return nullptr;
}

}  // namespace com::bramvik::tools::GridSystem
