// moodgrid_contentcheck [--seeds N] [--jobs J] [ASSETS_FOLDER]: checks the content a level
// designer authored and prints one line per fault or warning; exits 1 when there is a
// fault. The random level is set up under N seeds (default 200) over J processes (default
// the machine's cores), and the figures of those set-ups are printed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "tools/contentcheck/ContentCheck.h"

int main(int argc, char** argv) {
    int seeds = ContentCheck::defaultSeeds;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::filesystem::path assets = engine::Resources::AssetsRoot();
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--seeds" || arg == "--jobs") && i + 1 < argc) {
            const int value = std::atoi(argv[++i]);
            if (value < (arg == "--seeds" ? 0 : 1)) usage = true;
            (arg == "--seeds" ? seeds : jobs) = value;
        } else if (!arg.empty() && arg[0] != '-') {
            assets = arg;
        } else {
            usage = true;
        }
    }
    if (usage) {
        std::fprintf(stderr,
                     "usage: moodgrid_contentcheck [--seeds N] [--jobs J] [ASSETS_FOLDER]\n");
        return 2;
    }
    if (!std::filesystem::is_directory(assets)) {
        std::fprintf(stderr, "moodgrid_contentcheck: no folder %s\n", assets.c_str());
        return 2;
    }
    engine::Log::Silence();  // the findings say what matters; the game's chatter does not
    ContentCheck check(assets);
    check.SetSeedPass(seeds, jobs);
    std::size_t faults = 0, warnings = 0;
    for (const ContentCheck::Finding& finding : check.Run()) {
        (finding.fault ? faults : warnings)++;
        const std::string where =
            finding.line > 0 ? finding.file + ":" + std::to_string(finding.line) : finding.file;
        std::printf("%s: %s: %s\n", finding.fault ? "fault" : "warning", where.c_str(),
                    finding.text.c_str());
    }
    if (!check.seedPassReport().empty()) std::printf("%s", check.seedPassReport().c_str());
    std::printf("content check: %s, %s, %s\n",
                ContentCheck::Count(check.levels().size(), "level").c_str(),
                ContentCheck::Count(faults, "fault").c_str(),
                ContentCheck::Count(warnings, "warning").c_str());
    return faults > 0 ? 1 : 0;
}
