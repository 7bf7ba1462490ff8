#pragma once
// The loaded scenes as one JSON document, for tests and designers who would otherwise need
// a screenshot: every object with its place and state, every component with its authored
// fields (through the field registry), the UI texts and slider values, which screens
// show, the time and the stored values. Read while the scenes stand, before the quit's
// unload. The format (version 1) is documented in the README and only grows.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

class SceneDump {
  public:
    static constexpr int version = 1;

    // The document of the world as it stands now.
    static nlohmann::json Read();
    // Writes `dump` to `file`, indented; the fault in one line, or empty when written.
    static std::string Save(const nlohmann::json& dump, const std::filesystem::path& file);
};
