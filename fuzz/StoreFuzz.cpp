// The preferences store as a run of the game meets it: opened, read, changed, committed,
// closed. Each input gets a fresh folder (damaged files are moved or kept beside the store).
#include "engine/prefs/Preferences.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = FuzzWorld::Start().parent_path() / "store";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    FuzzWorld::Write("../store/prefs.json", data, size);
    engine::Preferences::Open(folder / "prefs.json");
    engine::Preferences::GetInt("Coins");
    engine::Preferences::SetInt("Coins", engine::Preferences::GetInt("Coins") ^ 1);
    engine::Preferences::Commit();
    engine::Preferences::Close();
    return 0;
}
