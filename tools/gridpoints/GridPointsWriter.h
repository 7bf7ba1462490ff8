#pragma once
// Writes each grid's saved point list into a scene file as the grid's own gathering would
// list it (the active points with its id below it, in hierarchy order), so that what reads
// the list before the grid first runs (the random level's set-up) finds the grid's points.
// Points are referred to by their entry's id (an entry without one is given "<gridId>_<n>")
// and named "Point N" as the grid's gathering names them, so that the editor's first frame
// finds nothing to change.
// A point that is not an entry of the file (one inside a template) cannot be named.
#include <filesystem>
#include <optional>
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
    // The file's text with the names and lists written into it, every other character as
    // typed (a change the text cannot take writes the document out whole, keeping the
    // leading comment lines); nullopt (with the reasons in errors) when it cannot.
    static std::optional<std::string> Rewrite(const std::string& text, const std::string& name,
                                              std::vector<std::string>& errors);
    // Rewrites the file when its lists change, as Rewrite does.
    // False (with the reasons in errors) when it cannot.
    static bool WriteFile(const std::filesystem::path& file, std::vector<std::string>& errors);
};
