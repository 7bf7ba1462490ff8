/*
 * Splits a string into text and sprite runs in one pass from left to right, copying the pieces, so
 * the runs do not depend on the string passed in.
 */
#include "engine/ui/Text.h"

#include <charconv>

namespace engine {

std::vector<TextRun> Text::ParseRuns(std::string_view text) {
    constexpr std::string_view open = "<sprite=";
    std::vector<TextRun> runs;
    auto addText = [&runs](std::string_view piece) {
        if (piece.empty()) return;
        // Joins text to the text run before it, so a rejected tag does not split the text around
        // it.
        if (!runs.empty() && !runs.back().IsSprite())
            runs.back().text += piece;
        else
            runs.push_back({std::string(piece), -1});
    };
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t tag = text.find(open, from);
        if (tag == std::string_view::npos) break;
        // Only "<sprite=" digits ">" is a sprite; anything else is text as written.
        const std::size_t digits = tag + open.size();
        const std::size_t close = text.find('>', digits);
        int index = -1;
        if (close != std::string_view::npos && close > digits) {
            const char* first = text.data() + digits;
            const char* last = text.data() + close;
            const auto [end, error] = std::from_chars(first, last, index);
            // Rejects "12a", which stops before the end, and numbers too large for an int.
            if (error != std::errc() || end != last || *first == '-' || *first == '+') index = -1;
        }
        if (index < 0) {
            addText(text.substr(from, digits - from));
            // Resumes just after the opening, so "<sprite=<sprite=2>" gives the text "<sprite="
            // and then sprite 2.
            from = digits;
            continue;
        }
        addText(text.substr(from, tag - from));
        runs.push_back({std::string(), index});
        from = close + 1;
    }
    addText(text.substr(from));
    return runs;
}

}  // namespace engine
