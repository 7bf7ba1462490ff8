// The build list, as the scene manager reads it.
#include "engine/data/BuildList.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld::Start();
    FuzzWorld::Write("Scenes/BuildList.json", data, size);
    engine::BuildList::Reload();
    engine::BuildList::Contains("Boot");
    return 0;
}
