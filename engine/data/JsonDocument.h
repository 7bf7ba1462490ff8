#pragma once
// A parsed data file (comments allowed). Keeps its text, so that an error found later in
// a field can name the line the field stands on.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

using Json = nlohmann::json;

class JsonDocument {
  public:
    // A syntax error leaves ok() false and error() saying where ("line 3, column 7: ...").
    static JsonDocument Parse(std::string text, std::string name);
    // A file that cannot be read gives an error document, never a crash.
    static JsonDocument Load(const std::filesystem::path& file, std::string name);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& name() const { return name_; }
    const Json& root() const { return root_; }

    // The line (from 1) on which the value at this JSON pointer ("/objects/0/name")
    // stands, or 0 when unknown. Positions are worked out on the first call only.
    int LineOf(const std::string& pointer) const;

  private:
    std::string name_;
    std::string text_;
    std::string error_;
    Json root_;
    mutable bool positionsKnown_ = false;
    mutable std::unordered_map<std::string, int> lines_;
};

}  // namespace engine
