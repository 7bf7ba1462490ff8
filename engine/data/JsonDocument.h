#pragma once
// A parsed data file (comments allowed). Keeps the line of every value, so that an error
// found later in a field can name the line the field stands on.
//
// Bounded whatever the file holds: one pass over the text builds the values, and one more
// (when a line is first asked for) their lines, in time and memory linear in the file, nesting
// deeper than kMaxDepth is an error, and so is a number out of range (1e309), a file larger than
// kMaxBytes, and anything that is not a regular file (a FIFO is refused at once, never waited on).
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

using Json = nlohmann::json;

class JsonDocument {
  public:
    static constexpr int kMaxDepth = 128;
    static constexpr std::size_t kMaxBytes = 64u << 20;

    // A syntax error leaves ok() false and error() saying where ("line 3, column 7: ...").
    static JsonDocument Parse(std::string text, std::string name);
    // A file that cannot be read gives an error document, never a crash.
    static JsonDocument Load(const std::filesystem::path& file, std::string name);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& name() const { return name_; }
    const Json& root() const { return root_; }

    // The line (from 1) on which the value at this JSON pointer ("/objects/0/name")
    // stands, or 0 when unknown.
    int LineOf(const std::string& pointer) const;

  private:
    friend class JsonDocumentBuilder;
    std::string Build(Json& root, bool positions) const;
    int Child(int node, const std::string& segment) const;

    std::string name_;
    std::string text_;
    std::string error_;
    Json root_;
    // Node 0 is the root value; every key and array element is a node, found by its parent
    // node and its segment ("3/name" is the key "name" of node 3). Filled on the first LineOf.
    mutable bool positionsKnown_ = false;
    mutable std::vector<int> lines_ = {1};
    mutable std::unordered_map<std::string, int> children_;
};

}  // namespace engine
