#pragma once
// The designers' generation from the runner: starts every LevelGenerator of the loaded
// scenes (its pieces, and the copies the area fillers made at their start, are then in the
// world) and saves what they made as a scene file of template placements: one object per
// generation folder or area filler, with a placement per piece at its world pose.
#include <filesystem>
#include <string>

class GenerationExport {
  public:
    // False, with the reason in error, when nothing was made or the file cannot be written.
    static bool GenerateAndSave(const std::filesystem::path& file, const std::string& sceneName,
                                std::string& error);
};
