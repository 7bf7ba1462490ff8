#pragma once
// An app link, read as a URL and nothing more: its scheme, host, path and query, with the
// query's parameters decoded. Only an absolute URL (with a scheme) of well-formed syntax
// is accepted; anything else, the empty text included, is refused. Nothing in a link is
// run, opened or fetched.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AppLinkUrl {
  public:
    struct Parameter {
        std::string key;
        std::optional<std::string> value;  // none for a bare "key" without "="
        bool operator==(const Parameter&) const = default;
    };

    // The link, or none when `text` is not an absolute URL.
    static std::optional<AppLinkUrl> Parse(std::string_view text);

    const std::string& scheme() const { return scheme_; }
    const std::string& host() const { return host_; }
    const std::string& path() const { return path_; }
    // The query as written, without its "?"; empty when there is none.
    const std::string& query() const { return query_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    // Whether the query has a parameter of this (decoded) name.
    bool QueryHas(std::string_view key) const;

  private:
    std::string scheme_;
    std::string host_;
    std::string path_;
    std::string query_;
    std::vector<Parameter> parameters_;
};

}  // namespace engine
