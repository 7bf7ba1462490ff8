#pragma once
// Writes each grid's saved point list into a scene file as the grid's own gathering would
// list it (the active points with its id below it, in hierarchy order), so that what reads
// the list before the grid first runs (the random level's set-up) finds the grid's points.
// Points are named by their entry's id; an entry without one is given "<gridId>_<n>".
// A point that is not an entry of the file (one inside a template) cannot be named.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/JsonDocument.h"

class GridPointsWriter {
  public:
    struct Result {
        engine::Json document;            // the file with the lists written in
        std::vector<std::string> errors;  // what could not be written
        // Grids whose saved list (where they have one) differs from what they gather.
        std::vector<std::string> differing;
        bool changed = false;  // the written document differs from the file
    };

    // Builds the scene quietly (nothing of the game runs) into a fresh world and works the
    // lists out; the world is reset afterwards.
    static Result Write(const engine::JsonDocument& document);
    // Rewrites the file when its lists change, keeping the comment lines at its top.
    // False (with the reasons in errors) when it cannot.
    static bool WriteFile(const std::filesystem::path& file, std::vector<std::string>& errors);
};
