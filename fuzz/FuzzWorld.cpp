/*
 * Starts the engine and the game once per process over a temporary copy of the assets, and writes
 * inputs into it. Write triggers the start itself if needed; Reset clears the world, preferences,
 * resources and log counts but leaves written files in place.
 */
#include "fuzz/FuzzWorld.h"

#include <stdlib.h>

#include <fstream>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/prefs/Preferences.h"
#include "game/RegisterGame.h"

namespace fs = std::filesystem;

const fs::path& FuzzWorld::Start() {
    static const fs::path root = [] {
        engine::Log::Silence();
        engine::Engine::Start();
        RegisterGame();
        std::string folder = (fs::temp_directory_path() / "moodgrid-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so folder holds the real name only after
        // this call.
        if (!::mkdtemp(folder.data())) ::abort();
        const fs::path copy = fs::path(folder) / "assets";
        fs::copy(MOODGRID_ASSETS_DIR, copy, fs::copy_options::recursive);
        engine::Resources::SetAssetsRoot(copy);
        // The copy goes when the run ends; a crash leaves it for a look.
        static const struct Remover {
            fs::path folder;
            ~Remover() {
                std::error_code ignored;
                fs::remove_all(folder, ignored);
            }
        } remover{folder};
        return copy;
    }();
    return root;
}

void FuzzWorld::Write(const fs::path& relative, const std::uint8_t* data, std::size_t size) {
    const fs::path file = Start() / relative;
    fs::create_directories(file.parent_path());
    // The stream closes on return, so the input is written out before a target goes on to load it.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void FuzzWorld::Reset() {
    engine::World::Get().Reset();
    engine::Preferences::Close();
    engine::Resources::UnloadAll();
    engine::Log::ResetCounts();
}
