// App links are read as URLs: an absolute, well-formed URL gives its parts and its query's
// decoded parameters; anything else is refused.
#include "engine/services/AppLinkUrl.h"

#include <gtest/gtest.h>

#include <string>

using engine::AppLinkUrl;

namespace {

struct LinkCase {
    std::string text;
    bool accepted;
    std::string host;
    std::string query;
    bool hasRequestIds;
};

class AppLinkUrlCases : public ::testing::TestWithParam<LinkCase> {};

TEST_P(AppLinkUrlCases, ReadsTheLinkOrRefusesIt) {
    const LinkCase& c = GetParam();
    const auto link = AppLinkUrl::Parse(c.text);
    ASSERT_EQ(link.has_value(), c.accepted) << c.text;
    if (!link) return;
    EXPECT_EQ(link->host(), c.host);
    EXPECT_EQ(link->query(), c.query);
    EXPECT_EQ(link->QueryHas("request_ids"), c.hasRequestIds);
}

INSTANTIATE_TEST_SUITE_P(
    Links, AppLinkUrlCases,
    ::testing::Values(
        LinkCase{"https://fb.me/moodgrid?request_ids=123,456&ref=notif", true, "fb.me",
                 "request_ids=123,456&ref=notif", true},
        LinkCase{"moodgrid://open?ref=share&request_ids", true, "open", "ref=share&request_ids",
                 true},
        // The name is decoded before it is compared.
        LinkCase{"moodgrid://open?request%5Fids=7", true, "open", "request%5Fids=7", true},
        // Only a parameter of that name counts, not the text anywhere in the link.
        LinkCase{"https://fb.me/request_ids?old_request_ids=1", true, "fb.me", "old_request_ids=1",
                 false},
        LinkCase{"https://fb.me/moodgrid#request_ids=1", true, "fb.me", "", false},
        LinkCase{"https://fb.me/moodgrid", true, "fb.me", "", false},
        LinkCase{"", false, "", "", false},
        LinkCase{"request_ids=1", false, "", "", false},                    // no scheme
        LinkCase{"/open?request_ids=1", false, "", "", false},              // a relative reference
        LinkCase{"https://fb.me/a b?request_ids=1", false, "", "", false},  // a space
        LinkCase{"https://[::1?request_ids=1", false, "", "", false},       // an open bracket
        LinkCase{"https://fb.me/%zz?request_ids=1", false, "", "", false},  // a bad escape
        LinkCase{"ht tp://fb.me/?request_ids=1", false, "", "", false},
        LinkCase{std::string("moodgrid://open?request_ids=1\0; rm -rf /", 40), false, "", "",
                 false}));

TEST(AppLinkUrl, GivesTheDecodedParametersInOrder) {
    const auto link = AppLinkUrl::Parse("moodgrid://open/level/3?a=1&b=two+words&c&d=%3D");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->scheme(), "moodgrid");
    EXPECT_EQ(link->path(), "/level/3");
    const std::vector<AppLinkUrl::Parameter> expected{
        {"a", "1"}, {"b", "two words"}, {"c", std::nullopt}, {"d", "="}};
    EXPECT_EQ(link->parameters(), expected);
}

}  // namespace
