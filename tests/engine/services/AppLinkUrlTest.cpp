// App links are read as URLs: an absolute, well-formed URL gives its parts and its query's
// decoded parameters; anything else is refused.
#include "engine/services/AppLinkUrl.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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
                 false},
        // Ports are digits, empty or not; the host is kept without them.
        LinkCase{"https://fb.me:8443/?request_ids=1", true, "fb.me", "request_ids=1", true},
        LinkCase{"https://user:pw@fb.me:/?x", true, "fb.me", "x", false},
        LinkCase{"https://fb.me:84a3/?request_ids=1", false, "", "", false},
        LinkCase{"https://fb.me:80:80/", false, "", "", false},
        // IPv6 hosts in brackets, without them in the host; pieces of at most four digits.
        LinkCase{"https://[::1]:8080/?request_ids=1", true, "::1", "request_ids=1", true},
        LinkCase{"https://[2001:db8::7]/", true, "2001:db8::7", "", false},
        LinkCase{"https://[::ffff:192.0.2.1]/", true, "::ffff:192.0.2.1", "", false},
        LinkCase{"https://[1:2:3:4:5:6:7:8]/", true, "1:2:3:4:5:6:7:8", "", false},
        LinkCase{"https://[v1.fe80]/", true, "v1.fe80", "", false},
        LinkCase{"https://[1:2:3:4:5:6:7:8:9]/", false, "", "", false},
        LinkCase{"https://[1::2::3]/", false, "", "", false},
        LinkCase{"https://[123456789::1]/", false, "", "", false},
        LinkCase{"https://[::256.0.0.1]/", false, "", "", false},
        LinkCase{"https://[::1]x/", false, "", "", false},
        LinkCase{"https://::1/", false, "", "", false},
        // A scheme starts with a letter and holds no other marks than "+-.".
        LinkCase{"moodgrid+beta://open?request_ids=2", true, "open", "request_ids=2", true},
        LinkCase{"1moodgrid://open?request_ids=2", false, "", "", false},
        LinkCase{"://open?request_ids=2", false, "", "", false},
        LinkCase{"https://fb.me/?a=%4", false, "", "", false},  // an escape cut short
        LinkCase{"https://fb.me/?a=1#%g0", false, "", "", false},
        LinkCase{"https://fb.me/?a=[1]", false, "", "", false}));

struct ParameterCase {
    std::string query;
    std::vector<AppLinkUrl::Parameter> parameters;
};

class AppLinkUrlParameters : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(AppLinkUrlParameters, DecodesEachParameterInOrder) {
    const ParameterCase& c = GetParam();
    const auto link = AppLinkUrl::Parse("moodgrid://open?" + c.query);
    ASSERT_TRUE(link) << c.query;
    EXPECT_EQ(link->query(), c.query);
    EXPECT_EQ(link->parameters(), c.parameters) << c.query;
}

using P = AppLinkUrl::Parameter;
INSTANTIATE_TEST_SUITE_P(
    Queries, AppLinkUrlParameters,
    ::testing::Values(
        ParameterCase{"", {}},
        ParameterCase{"a=%41%2b%2F", {P{"a", "A+/"}}},                // escapes, either case
        ParameterCase{"two+words=a+b%2B", {P{"two words", "a b+"}}},  // "+" is a space
        ParameterCase{"a=&b", {P{"a", ""}, P{"b", std::nullopt}}},    // empty and bare values
        ParameterCase{"=x", {P{"", "x"}}},
        ParameterCase{"a=1&&b=2&", {P{"a", "1"}, P{"b", "2"}}},  // empty pieces are nothing
        ParameterCase{"a=1&a=2", {P{"a", "1"}, P{"a", "2"}}},    // repeated keys kept
        ParameterCase{"a=b=c", {P{"a", "b=c"}}},
        ParameterCase{"a;b=1", {P{"a;b", "1"}}},  // only "&" parts parameters
        ParameterCase{"next=/x?y:z@w", {P{"next", "/x?y:z@w"}}}));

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
