// A template file as the game uses it: loaded on first use and copied into a scene (a
// template may use others, or itself).
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Templates.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld::Start();
    FuzzWorld::Write("Templates/Fuzz/Case.json", data, size);
    engine::World::Get().CreateScene("Fuzz");
    if (engine::Templates::Get("Fuzz/Case")) engine::Instantiate("Fuzz/Case", nullptr, nullptr);
    FuzzWorld::Reset();
    return 0;
}
