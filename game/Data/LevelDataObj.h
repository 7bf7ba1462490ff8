#pragma once
#include <string>
#include <vector>

#include "engine/data/Asset.h"

namespace com::bramvik::template_ {

// One row of the level data table: the highest level index it applies to.
struct LevelData {
    int MaxLevels = 0;
    std::string DummyData;
};

// The authored table of level data; it must hold at least one record.
class LevelDataObj : public engine::Asset {
  public:
    std::vector<LevelData> allLevels;
};

}  // namespace com::bramvik::template_
