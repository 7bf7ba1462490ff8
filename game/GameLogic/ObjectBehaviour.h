#pragma once
// Marks a movable object as carrying one negating status.
#include <vector>

#include "engine/core/Component.h"

class NegatingStatus;
namespace com::bramvik::tools::GridSystem {
class GridObject;
}

class ObjectBehaviour final : public engine::Component {
  public:
    NegatingStatus* negatingStatus = nullptr;

    // The status of highest priority among the objects; on a tie the earliest entry wins.
    // None for an empty list.
    static NegatingStatus* GetBestStatus(const std::vector<ObjectBehaviour*>& objects);

    // Follows the grid object to the point it was dropped on (rotation untouched). Bound
    // to the grid object's relocation-success hook, with that grid object as argument.
    void RelocateNow(com::bramvik::tools::GridSystem::GridObject* gridObject);
};
