#include "game/Utils/DragAndDrop/GridFinder.h"

#include "engine/core/World.h"
#include "game/Utils/DragAndDrop/Grid.h"

namespace com::bramvik::tools::GridSystem {

Grid* GridFinder::FindGridWithID(std::string_view id) {
    Grid* found = nullptr;
    engine::World::Get().VisitComponents(false, [&](engine::Component& component) {
        auto* grid = dynamic_cast<Grid*>(&component);
        if (grid && grid->gridId == id) found = grid;
        return found == nullptr;
    });
    return found;
}

}  // namespace com::bramvik::tools::GridSystem
