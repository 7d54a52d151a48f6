// The input rules of the sign-in screens: the e-mail address pattern and the password rule.
#include "online/sign_in_rules.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(SignInRules, EmailAddresses) {
    struct Case {
        std::string address;
        bool accepted;
    } cases[] = {
        {"a@b.co", true},
        {"first.last@example.com", true},
        {"\"quoted\"@example.com", true},
        {"x@[1.2.3.4]", true},
        {"ab_c@ex-ample.co.uk", true},
        {"o'neil+tag@mail.example.org", true},
        {"j\xC3\xA9"
         "an@example.com",
         true},                       // é is a letter, as the pattern's \w takes it
        {"Upper@example.com", false}, // compared case-sensitively
        {"user@Example.com", false},
        {"a..b@example.com", false},
        {"", false},
        {"a@b", false},
        {".a@example.com", false},
        {"a.@example.com", false},
        {"a@example.c", false},
        {"\"a\\\"@example.com", false},
        {"a b@example.com", false},
        {"a@@example.com", false},
        {"a@[1.2.3]", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sign_in_rules::emailAccepted(c.address), c.accepted) << "'" << c.address << "'";
}

TEST(SignInRules, ALongHostileAddressIsRefusedQuickly) {
    std::string address = "a@";
    for (int i = 0; i < 200; ++i)
        address += "aa.";
    address += "!";
    EXPECT_FALSE(sign_in_rules::emailAccepted(address));
    // Still a real domain of many labels is accepted.
    std::string longOk = "a@";
    for (int i = 0; i < 30; ++i)
        longOk += "ab.";
    longOk += "com";
    EXPECT_TRUE(sign_in_rules::emailAccepted(longOk));
}

TEST(SignInRules, Passwords) {
    struct Case {
        std::string password;
        bool accepted;
    } cases[] = {
        {"Abcdefg1", true},   // eight: a capital, a small letter, a digit
        {"abcdefg12", false}, // no capital letter
        {"ABCDEFG12", false}, // no small letter
        {"Abcdefgh", false},  // no digit
        {"Abcdef1", false},   // seven
        {"", false},
        {"\xC3\x89"
         "bcdefg12",
         false},                                               // É is not a capital A to Z
        {"Ab1\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", true}, // eight letters, thirteen bytes
        {"Ab1\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", false},        // seven letters, eleven bytes
        {"P@ss w0rd", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sign_in_rules::passwordAccepted(c.password), c.accepted) << "'" << c.password << "'";
}

} // namespace
