/*
 * Picks the known name with the fewest edits from a mistyped one and words it as the tail of an
 * error message. The two list functions gather the candidates afresh on every call, from the type
 * registry and from the template folder, so they belong on error paths.
 */
#include "engine/data/NameSuggestion.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {

// Edits (insert, delete, replace, swap of two neighbours) from one to the other, ignoring case.
std::size_t Distance(std::string_view a, std::string_view b) {
    // tolower is undefined for negative values, which a plain char can hold in non-ASCII text,
    // hence the casts.
    const auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    };
    // d[i][j] is the number of edits between the first i letters of a and the first j of b. Row 0
    // and column 0 stand for an empty text: every letter is inserted or deleted.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min(
                {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + !same(a[i - 1], b[j - 1])});
            // Two neighbours swapped count as one edit, not two replacements: "Gird" to "Grid"
            // gives 1.
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

}  // namespace

std::string NameSuggestion::For(std::string_view wrong, const std::vector<std::string>& known) {
    // A slip: up to a third of the letters, at least one and at most three.
    const std::size_t allowed = std::clamp<std::size_t>(wrong.size() / 3, 1, 3);
    const std::string* best = nullptr;
    // One past the limit, so the strict comparison below lets through distances up to `allowed`.
    // Ten letters allow 3 edits, two letters allow 1.
    std::size_t bestDistance = allowed + 1;
    for (const std::string& name : known) {
        const std::size_t distance = Distance(wrong, name);
        // On a tie the earlier name stays. A name differing only in case has distance 0 and is
        // still offered, while an exact match is skipped.
        if (distance < bestDistance && name != wrong) {
            best = &name;
            bestDistance = distance;
        }
    }
    return best ? "; did you mean '" + *best + "'?" : std::string();
}

std::vector<std::string> NameSuggestion::ComponentTypes() {
    std::vector<std::string> names;
    for (const TypeInfo* info : TypeRegistry::All())
        if (info->kind == TypeKind::Component) names.push_back(info->name);
    return names;
}

std::vector<std::string> NameSuggestion::TemplatePaths() {
    std::vector<std::string> paths;
    const std::filesystem::path folder = Resources::AssetsRoot() / "Templates";
    std::error_code error;
    // With the error code, a folder that cannot be opened or a step that fails ends the loop
    // instead of throwing, and the paths found so far are returned. "Templates/Food/Pizza.json" is
    // listed as "Food/Pizza".
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
        if (entry->is_regular_file() && entry->path().extension() == ".json")
            paths.push_back(std::filesystem::relative(entry->path(), folder)
                                .replace_extension()
                                .generic_string());
    return paths;
}

}  // namespace engine
