#pragma once
#include <string_view>

namespace com::bramvik::tools::GridSystem {

class Grid;

class GridFinder {
  public:
    // The first grid on an active object in the loaded scenes whose id is exactly `id`.
    static Grid* FindGridWithID(std::string_view id);
};

}  // namespace com::bramvik::tools::GridSystem
