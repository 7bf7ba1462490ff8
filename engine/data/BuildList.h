#pragma once
// The scenes that can be loaded, by name, in build order: assets/Scenes/BuildList.json,
// {"scenes": ["Boot", "GameScene", ...]}.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BuildList {
  public:
    static const std::vector<std::string>& Names();
    static bool Contains(std::string_view name);
    static int IndexOf(std::string_view name);  // -1 when not in the build
    // Reads the list again (after the assets folder changed).
    static void Reload();
};

}  // namespace engine
