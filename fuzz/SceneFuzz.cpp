// A scene file as the game loads it: parsed, built, woken (Awake and OnEnable of every
// component it holds), then unloaded.
#include "engine/data/BuildList.h"
#include "engine/scenes/SceneManager.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld::Start();
    static const bool listed = [] {
        const std::string list = R"({"scenes": ["Fuzz"]})";
        FuzzWorld::Write("Scenes/BuildList.json",
                         reinterpret_cast<const std::uint8_t*>(list.data()), list.size());
        engine::BuildList::Reload();
        return true;
    }();
    (void)listed;
    FuzzWorld::Write("Scenes/Fuzz.json", data, size);
    engine::SceneManager::LoadNow("Fuzz", engine::LoadSceneMode::Single);
    FuzzWorld::Reset();
    return 0;
}
