#include "engine/services/AppLinkUrl.h"

#include <algorithm>
#include <cstddef>

// A reader of the URL grammar of RFC 3986, as strict as the grammar: every part is checked
// against its characters, escapes must be "%" and two hex digits, a host in brackets must be
// an IPv6 address or "v" future form, and a port is digits. Parts are kept as written; only
// the query's parameters are decoded ("+" for a space, "%XX" for a byte).
namespace engine {
namespace {

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsUnreserved(char c) {
    return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool IsSubDelim(char c) {
    return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// Whether every character of `text` is unreserved, a sub-delimiter, one of `extra`, or part of
// a well-formed "%XX" escape.
bool AllOf(std::string_view text, std::string_view extra) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])) return false;
            i += 2;
        } else if (!IsUnreserved(c) && !IsSubDelim(c) && extra.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool IsScheme(std::string_view text) {
    if (text.empty() || !IsAlpha(text.front())) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return IsAlpha(c) || IsDigit(c) || c == '+' || c == '-' || c == '.';
    });
}

bool IsDecOctet(std::string_view text) {
    if (text.empty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), IsDigit))
        return false;
    if (text.size() > 1 && text.front() == '0') return false;
    return std::stoi(std::string(text)) <= 255;
}

bool IsIpv4(std::string_view text) {
    for (int part = 0; part < 4; ++part) {
        const std::size_t dot = text.find('.');
        if ((part < 3) != (dot != std::string_view::npos)) return false;
        if (!IsDecOctet(text.substr(0, dot))) return false;
        text = part < 3 ? text.substr(dot + 1) : std::string_view();
    }
    return true;
}

// The 16-bit pieces of one side of "::", each one to four hex digits; the last may be an
// IPv4 address (two pieces) when `ipv4Allowed`. Counts the pieces, or -1 when malformed.
int Ipv6Pieces(std::string_view text, bool ipv4Allowed) {
    if (text.empty()) return 0;
    int pieces = 0;
    while (true) {
        const std::size_t colon = text.find(':');
        const std::string_view piece = text.substr(0, colon);
        if (colon == std::string_view::npos && ipv4Allowed && piece.find('.') != piece.npos)
            return IsIpv4(piece) ? pieces + 2 : -1;
        if (piece.empty() || piece.size() > 4 || !std::all_of(piece.begin(), piece.end(), IsHex))
            return -1;
        ++pieces;
        if (colon == std::string_view::npos) return pieces;
        text = text.substr(colon + 1);
    }
}

bool IsIpv6(std::string_view text) {
    const std::size_t gap = text.find("::");
    if (gap == std::string_view::npos) return Ipv6Pieces(text, true) == 8;
    const std::string_view before = text.substr(0, gap);
    const std::string_view after = text.substr(gap + 2);
    if (after.find("::") != std::string_view::npos) return false;
    const int head = Ipv6Pieces(before, false);
    const int tail = Ipv6Pieces(after, true);
    return head >= 0 && tail >= 0 && head + tail <= 7;
}

bool IsIpFuture(std::string_view text) {
    if (text.size() < 4 || (text[0] != 'v' && text[0] != 'V')) return false;
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 1 || dot + 1 == text.size()) return false;
    if (!std::all_of(text.begin() + 1, text.begin() + static_cast<std::ptrdiff_t>(dot), IsHex))
        return false;
    const std::string_view rest = text.substr(dot + 1);
    return rest.find('%') == std::string_view::npos && AllOf(rest, ":");
}

// "[userinfo@]host[:port]": gives the host (without brackets), or none when malformed.
std::optional<std::string> ReadAuthority(std::string_view authority) {
    if (const std::size_t at = authority.find('@'); at != std::string_view::npos) {
        if (!AllOf(authority.substr(0, at), ":")) return std::nullopt;
        authority = authority.substr(at + 1);
    }
    std::string_view host;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
        if (!IsIpv6(host) && !IsIpFuture(host)) return std::nullopt;
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') return std::nullopt;
        port = after.empty() ? after : after.substr(1);
    } else {
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (!AllOf(host, "")) return std::nullopt;
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (!std::all_of(port.begin(), port.end(), IsDigit)) return std::nullopt;
    return std::string(host);
}

std::string Decode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && IsHex(text[i + 1]) &&
                   IsHex(text[i + 2])) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// "key=value&key&..." in order; an empty piece ("&&") is no parameter.
std::vector<AppLinkUrl::Parameter> ReadParameters(std::string_view query) {
    std::vector<AppLinkUrl::Parameter> parameters;
    while (true) {
        const std::size_t amp = query.find('&');
        const std::string_view piece = query.substr(0, amp);
        if (!piece.empty()) {
            const std::size_t equals = piece.find('=');
            AppLinkUrl::Parameter parameter{Decode(piece.substr(0, equals)), std::nullopt};
            if (equals != std::string_view::npos)
                parameter.value = Decode(piece.substr(equals + 1));
            parameters.push_back(std::move(parameter));
        }
        if (amp == std::string_view::npos) return parameters;
        query = query.substr(amp + 1);
    }
}

}  // namespace

std::optional<AppLinkUrl> AppLinkUrl::Parse(std::string_view text) {
    // scheme ":" ["//" authority] path ["?" query] ["#" fragment]
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || !IsScheme(text.substr(0, colon))) return std::nullopt;
    AppLinkUrl link;
    link.scheme_ = std::string(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);

    const std::size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        if (!AllOf(rest.substr(hash + 1), ":@/?")) return std::nullopt;
        rest = rest.substr(0, hash);
    }
    const std::size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        const std::string_view query = rest.substr(question + 1);
        if (!AllOf(query, ":@/?")) return std::nullopt;
        link.query_ = std::string(query);
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        const std::size_t slash = rest.find('/', 2);
        auto host = ReadAuthority(rest.substr(2, slash == rest.npos ? rest.npos : slash - 2));
        if (!host) return std::nullopt;
        link.host_ = std::move(*host);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    if (!AllOf(rest, ":@/")) return std::nullopt;
    // The path always reads from its root, whether written with one or not ("mailto:x").
    if (!rest.empty())
        link.path_ = rest.starts_with('/') ? std::string(rest) : "/" + std::string(rest);
    link.parameters_ = ReadParameters(link.query_);
    return link;
}

bool AppLinkUrl::QueryHas(std::string_view key) const {
    return std::any_of(parameters_.begin(), parameters_.end(),
                       [key](const Parameter& parameter) { return parameter.key == key; });
}

}  // namespace engine
