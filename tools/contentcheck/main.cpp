// moodgrid_contentcheck [ASSETS_FOLDER]: checks the content a level designer authored and
// prints one line per fault or warning; exits 1 when there is a fault.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "tools/contentcheck/ContentCheck.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: moodgrid_contentcheck [ASSETS_FOLDER]\n");
        return 2;
    }
    const std::filesystem::path assets = argc == 2 ? argv[1] : engine::Resources::AssetsRoot();
    if (!std::filesystem::is_directory(assets)) {
        std::fprintf(stderr, "moodgrid_contentcheck: no folder %s\n", assets.c_str());
        return 2;
    }
    engine::Log::Silence();  // the findings say what matters; the game's chatter does not
    ContentCheck check(assets);
    std::size_t faults = 0, warnings = 0;
    for (const ContentCheck::Finding& finding : check.Run()) {
        (finding.fault ? faults : warnings)++;
        const std::string where =
            finding.line > 0 ? finding.file + ":" + std::to_string(finding.line) : finding.file;
        std::printf("%s: %s: %s\n", finding.fault ? "fault" : "warning", where.c_str(),
                    finding.text.c_str());
    }
    std::printf("content check: %s, %s, %s\n",
                ContentCheck::Count(check.levels().size(), "level").c_str(),
                ContentCheck::Count(faults, "fault").c_str(),
                ContentCheck::Count(warnings, "warning").c_str());
    return faults > 0 ? 1 : 0;
}
