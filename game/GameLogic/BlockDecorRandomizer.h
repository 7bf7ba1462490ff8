#pragma once
// Gives a block of scenery some variety each time its scene starts: runs every decor
// entry's variations, in list order, when first enabled (before its first frame).
#include <vector>

#include "engine/core/Component.h"
#include "game/GameLogic/DecorData.h"

class BlockDecorRandomizer : public engine::Component {
  public:
    std::vector<DecorData> decorDatas;

    void PerformRandomization();
    void Start() override { PerformRandomization(); }
};
