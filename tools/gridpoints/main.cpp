// moodgrid_gridpoints SCENE...: writes the saved point list of every grid of each named
// scene (assets/Scenes/SCENE.json) as the grid gathers it; prints what it could not do and
// exits 1 then.
#include <cstdio>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/RegisterGame.h"
#include "tools/gridpoints/GridPointsWriter.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: moodgrid_gridpoints SCENE...\n");
        return 2;
    }
    engine::Log::Silence();
    engine::Engine::Start();
    RegisterGame();
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const std::filesystem::path file =
            engine::Resources::Inside(engine::Resources::AssetsRoot() / "Scenes", name + ".json");
        std::vector<std::string> errors;
        if (file.empty() || !std::filesystem::is_regular_file(file))
            errors.push_back("no such scene");
        else
            GridPointsWriter::WriteFile(file, errors);
        for (const std::string& error : errors)
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        if (!errors.empty()) failed++;
    }
    return failed > 0 ? 1 : 0;
}
