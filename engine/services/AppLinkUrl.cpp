/*
 * Turns link text into an AppLinkUrl with uriparser, copying each part into strings of its own.
 * The parser's ranges point into the input text, and its lists are freed by the two small guards
 * on every return, so nothing in the result refers to either.
 */
#include "engine/services/AppLinkUrl.h"

#include <uriparser/Uri.h>

#include <algorithm>

namespace engine {
namespace {

std::string Text(const UriTextRangeA& range) {
    // uriparser leaves both pointers null for a part the URL doesn't have; that becomes empty
    // text.
    if (!range.first || !range.afterLast) return {};
    return std::string(range.first, range.afterLast);
}

// Frees what the parser allocated, however Parse leaves.
struct ParsedUri {
    UriUriA uri{};
    ~ParsedUri() { uriFreeUriMembersA(&uri); }
};

struct QueryList {
    UriQueryListA* first = nullptr;
    ~QueryList() {
        if (first) uriFreeQueryListA(first);
    }
};

}  // namespace

std::optional<AppLinkUrl> AppLinkUrl::Parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // The parser stops at nothing but the end it is given: a NUL inside is a fault of the
    // text, not an end.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    ParsedUri parsed;
    const char* errorPos = nullptr;
    if (uriParseSingleUriExA(&parsed.uri, text.data(), text.data() + text.size(), &errorPos) !=
        URI_SUCCESS)
        return std::nullopt;
    AppLinkUrl link;
    link.scheme_ = Text(parsed.uri.scheme);
    if (link.scheme_.empty()) return std::nullopt;
    link.host_ = Text(parsed.uri.hostText);
    // Segments come without their slashes: "a" and "b" give "/a/b". They are copied as written,
    // with no percent-decoding.
    for (const UriPathSegmentA* segment = parsed.uri.pathHead; segment; segment = segment->next)
        link.path_ += "/" + Text(segment->text);
    link.query_ = Text(parsed.uri.query);
    if (!link.query_.empty()) {
        QueryList list;
        int count = 0;
        // Decodes keys and values, with "+" read as a space and line breaks left alone.
        // "level=3&debug" gives level with value "3" and debug with none; repeated keys are all
        // kept, in order.
        if (uriDissectQueryMallocExA(&list.first, &count, parsed.uri.query.first,
                                     parsed.uri.query.afterLast, URI_TRUE,
                                     URI_BR_DONT_TOUCH) != URI_SUCCESS)
            return std::nullopt;
        for (const UriQueryListA* item = list.first; item; item = item->next) {
            Parameter parameter{item->key ? item->key : "", std::nullopt};
            if (item->value) parameter.value = item->value;
            link.parameters_.push_back(std::move(parameter));
        }
    }
    return link;
}

bool AppLinkUrl::QueryHas(std::string_view key) const {
    return std::any_of(parameters_.begin(), parameters_.end(),
                       [key](const Parameter& parameter) { return parameter.key == key; });
}

}  // namespace engine
