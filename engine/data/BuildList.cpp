/*
 * Loads the list of scene names from disk on first use and answers every lookup from that cached
 * copy. Lookups go through Names, so whichever comes first does the read, and Reload only drops
 * the copy.
 */
#include "engine/data/BuildList.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/Resources.h"

namespace engine {
namespace {

// An empty optional means not read yet, while an empty list is a finished read, so a broken file
// is reported once and not on every lookup.
std::optional<std::vector<std::string>>& Cached() {
    static std::optional<std::vector<std::string>> names;
    return names;
}

std::vector<std::string> Read() {
    const JsonDocument document = JsonDocument::Load(
        Resources::AssetsRoot() / "Scenes" / "BuildList.json", "Scenes/BuildList.json");
    std::vector<std::string> names;
    if (!document.ok()) {
        Log::Error("Scenes/BuildList.json: {}", document.error());
        return names;
    }
    const Json& scenes =
        document.root().is_object() ? document.root().value("scenes", Json()) : Json();
    if (!scenes.is_array()) {
        Log::Error("Scenes/BuildList.json: expected {{\"scenes\": [names]}}");
        return names;
    }
    // A bad entry is skipped and later names move up: ["Boot", 5, "Menu"] gives Menu index 1.
    for (const Json& name : scenes) {
        if (name.is_string())
            names.push_back(name.get<std::string>());
        else
            Log::Error("Scenes/BuildList.json: scenes: expected scene names");
    }
    return names;
}

}  // namespace

const std::vector<std::string>& BuildList::Names() {
    if (!Cached()) Cached() = Read();
    return *Cached();
}

bool BuildList::Contains(std::string_view name) {
    return IndexOf(name) >= 0;
}

int BuildList::IndexOf(std::string_view name) {
    const auto& names = Names();
    auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

void BuildList::Reload() {
    Cached().reset();
}

}  // namespace engine
