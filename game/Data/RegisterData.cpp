/*
 * Registers the table's row type as a record and the table itself as an asset, with their fields
 * bound by name to members.
 */
#include "game/Data/RegisterData.h"

#include "engine/data/TypeRegistry.h"
#include "game/Data/LevelDataObj.h"

using com::bramvik::template_::LevelData;
using com::bramvik::template_::LevelDataObj;
using engine::TypeRegistry;

void RegisterData() {
    TypeRegistry::RegisterRecord<LevelData>("LevelData")
        .Field("MaxLevels", &LevelData::MaxLevels)
        .Field("DummyData", &LevelData::DummyData);
    TypeRegistry::RegisterAsset<LevelDataObj>("LevelDataObj")
        .Field("allLevels", &LevelDataObj::allLevels);
}
