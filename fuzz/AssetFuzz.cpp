// A settings asset file as Resources loads it (an asset may refer to others, or to itself).
#include "engine/data/Resources.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld::Start();
    FuzzWorld::Write("Resources/Fuzz/Case.json", data, size);
    engine::Resources::UnloadAll();
    engine::Resources::Load("Fuzz/Case");
    FuzzWorld::Reset();
    return 0;
}
