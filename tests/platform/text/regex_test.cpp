// Regular expressions: compiling, whole and partial matches, Unicode classes, and refusing work past
// the backtracking limit instead of stalling.
#include "platform/text/regex.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

TEST(Regex, ReportsAPatternThatDoesNotCompile) {
    Regex bad("(?(\")x)");
    EXPECT_FALSE(bad.valid());
    EXPECT_NE(bad.error().find("offset"), std::string::npos) << bad.error();
    EXPECT_FALSE(bad.search("x"));
}

TEST(Regex, SearchAndFullMatch) {
    struct Case {
        const char* pattern;
        const char* text;
        bool search, whole;
    } cases[] = {
        {"b+", "abbc", true, false}, {"a.c", "abc", true, true}, {"^a", "ba", false, false},
        {"x", "", false, false},     {"", "", true, true},
    };
    for (const auto& c : cases) {
        Regex r(c.pattern);
        ASSERT_TRUE(r.valid()) << c.pattern << ": " << r.error();
        EXPECT_EQ(r.search(c.text), c.search) << c.pattern << " in " << c.text;
        EXPECT_EQ(r.fullMatch(c.text), c.whole) << c.pattern << " on " << c.text;
    }
}

TEST(Regex, WordClassFollowsUnicodeUnlessAsked) {
    EXPECT_TRUE(Regex("^\\w+$").search("j\xC3\xA9"
                                       "an")); // é is a letter
    EXPECT_FALSE(Regex("^\\w+$", {.ucp = false})
                     .search("j\xC3\xA9"
                             "an")); // ASCII classes
    EXPECT_FALSE(Regex("^abc$").search("ABC"));
    EXPECT_TRUE(Regex("^abc$", {.caseless = true}).search("ABC"));
}

TEST(Regex, BadUtf8AndRunawayBacktrackingAreNoMatch) {
    EXPECT_FALSE(Regex("a").search("\xFF"
                                   "a"));
    // Nested quantifiers on a subject that almost matches: the work limit ends it as "no match".
    std::string subject(40, 'a');
    subject += '!';
    EXPECT_FALSE(Regex("^(a+)+$").search(subject));
}

} // namespace
} // namespace zb
