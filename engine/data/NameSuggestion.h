#pragma once
// "did you mean" for a mistyped name in a data file: the known name closest to it, when it
// is close enough to be a slip (a few letters wrong, or only the case).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class NameSuggestion {
  public:
    // "; did you mean 'GridObject'?", or empty when no known name is close.
    static std::string For(std::string_view wrong, const std::vector<std::string>& known);
    // The registered component types, and the template paths under the assets folder.
    static std::vector<std::string> ComponentTypes();
    static std::vector<std::string> TemplatePaths();
};

}  // namespace engine
