// The carrier order as it is sent, and the order id.
#include "economy/purchase_web_view.h"
#include "economy/telcom_controller.h"
#include "economy/telcom_model.h"
#include "economy/ticks.h"
#include "platform/core/prefs.h"
#include "platform/net/json_text.h"
#include "platform/webview/web_address.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Checks the order from its fields to the text that is sent, then the ids that mark orders, and
// finally which answers and addresses the gateway code accepts. buildOrder combines its arguments
// with the e-mail address kept in Prefs, so each test that depends on the address sets or clears
// it first. The remaining tests are tables run through static or free functions. Only
// order_id::generate has to take earlier calls into account.
struct OrderTest : ::testing::Test {
    void SetUp() override { zb::Prefs::useFile(""); }
};

TEST_F(OrderTest, JsonKeepsFieldOrderSendsEmptyValuesAndAppliesTheCurrencyRule) {
    struct Case {
        const char* email; // nullptr: none stored
        const char* currency;
        const char* expected;
    };
    const Case cases[] = {
        {"ann@example.com", "MMK",
         R"({"apiType":"Direct","appId":"2783","appUserId":"ann@example.com","orderToken":"","orderId":"ID",)"
         R"("productTitle":"1000 Coins","channelId":"35","currency":"MMK","amount":"735"})"},
        // Any other currency goes as an empty text, and so does a missing e-mail address.
        {nullptr, "USD",
         R"({"apiType":"Direct","appId":"2783","appUserId":"","orderToken":"","orderId":"ID",)"
         R"("productTitle":"1000 Coins","channelId":"35","currency":"","amount":"735"})"},
        {nullptr, "mmk",
         R"({"apiType":"Direct","appId":"2783","appUserId":"","orderToken":"","orderId":"ID",)"
         R"("productTitle":"1000 Coins","channelId":"35","currency":"","amount":"735"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        // The first case stores an address. Without this, the cases with a null email would still
        // find it.
        zb::Prefs::shared().deleteAll();
        if (c.email)
            zb::Prefs::shared().setString("email_account", c.email);
        TelComModel m = PurchaseWebView::buildOrder("35", c.currency, "735", "1000 Coins", "ID");
        // The whole text is compared, because a parsed object would show neither the order of the
        // fields nor how they were written.
        EXPECT_EQ(m.toJson(), c.expected);
    }
}

TEST_F(OrderTest, NoPasswordIsEverPartOfTheOrder) {
    zb::Prefs::shared().setString("email_account", "ann@example.com");
    TelComModel m = PurchaseWebView::buildOrder("28", "MMK", "840", "Pack", "ID");
    // buildOrder takes no token, so its orderToken stays empty until it is set on the finished
    // model.
    m.orderToken = "token";
    std::string json = m.toJson();
    // Searching the raw text finds the word in a field name as well as in a value.
    EXPECT_EQ(json.find("appUserPwd"), std::string::npos);
    EXPECT_EQ(json.find("password"), std::string::npos);
    auto members = zb::readJsonObject(json);
    ASSERT_TRUE(members);
    EXPECT_EQ(members->at("orderToken"), "token");
}

TEST_F(OrderTest, TextsAreEscaped) {
    TelComModel m;
    // Covers the characters JSON requires to be escaped: the quote, the backslash and control
    // characters such as the newline and 0x01. The space after \x01 ends the hex escape, which
    // would otherwise take in any hex digits that follow.
    m.productTitle = "10 \"Cash\" \\ \n\x01 ドラゴン";
    auto members = zb::readJsonObject(m.toJson());
    ASSERT_TRUE(members) << m.toJson();
    EXPECT_EQ(members->at("productTitle"), m.productTitle);
}

TEST(OrderId, FormRoundTripAndUniqueness) {
    struct Case {
        std::uint64_t ticks;
        const char* id;
    };
    // 8 little-endian bytes in Base64 with "+" as "_" and "/" as "-", no padding.
    const Case cases[] = {
        {0, "AAAAAAAAAAA"},
        {1, "AQAAAAAAAAA"},
        {0xFFFFFFFFFFFFFFFFULL, "----------8"},
        {0xFBEFBEFBEFBEFBEFULL, "7-u_7-u_7-s"},
    };
    // For 1 the bytes are 01 and seven zeros; the first six bits are 0, giving A, and the next six
    // are 010000, or 16, giving Q. With all 64 bits set, ten groups of 63 give ten dashes, and the
    // last four bits, filled up to 111100, or 60, give 8.
    for (const auto& c : cases) {
        EXPECT_EQ(order_id::encode(c.ticks), c.id);
        std::uint64_t back = 0;
        ASSERT_TRUE(order_id::decode(c.id, back));
        EXPECT_EQ(back, c.ticks);
    }
    std::uint64_t now = ticks::localNow();
    std::string id = order_id::encode(now);
    // Eight bytes are 64 bits, which take eleven characters of six bits each. Base64 would add one
    // padding sign, which is left out.
    EXPECT_EQ(id.size(), 11u);
    EXPECT_EQ(id.find_first_of("+/="), std::string::npos);
    // Two orders in the same tick still get different ids, in order.
    std::set<std::string> ids;
    // Each id must decode to a larger number than the one before, although now never changes, so
    // generate has to move past the last value it gave out.
    std::uint64_t last = 0;
    for (int i = 0; i < 1000; ++i) {
        std::string next = order_id::generate(now);
        std::uint64_t t = 0;
        ASSERT_TRUE(order_id::decode(next, t));
        EXPECT_GT(t, last);
        last = t;
        ids.insert(next);
    }
    EXPECT_EQ(ids.size(), 1000u);
    std::uint64_t ignored;
    // Decoding fails on a text of the wrong length, and also on one of eleven characters that
    // contains a plus sign, which this alphabet replaces.
    EXPECT_FALSE(order_id::decode("AAAA", ignored));
    EXPECT_FALSE(order_id::decode("AAAAAAAAAA+", ignored));
}

TEST(GatewayAnswers, OnlyAWebAddressUnderUrlOpensAPage) {
    struct Case {
        const char* body;
        const char* url;
    };
    // The result is an empty text unless the body is an object whose url is a string holding a web
    // address. The number 12, another scheme or a space in the host all give an empty result. The
    // raw string with the delimiter j needs it because its text contains a closing bracket
    // followed by a quote, which would end a plain raw string.
    const Case cases[] = {
        {R"({"url":"http://127.0.0.1:5000/pay/ab"})", "http://127.0.0.1:5000/pay/ab"},
        {R"({"url":"https://pay.example.com/x?y=1","other":2})", "https://pay.example.com/x?y=1"},
        {R"({"error":"no"})", ""},
        {"null", ""},
        {"[]", ""},
        {"not json", ""},
        {R"({"url":"file:///etc/passwd"})", ""},
        {R"j({"url":"javascript:alert(1)"})j", ""},
        {R"({"url":"http://x y/"})", ""},
        {R"({"url":"--help"})", ""},
        {R"({"url":12})", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TelComController::pageAddress(c.body), c.url) << c.body;
}

TEST(GatewayAddresses, HttpsOffThisMachine) {
    struct Case {
        const char* url;
        bool safe;
    };
    // Plain http passes only when the whole host is this machine. A name that merely begins with
    // the loopback address is another host, and anything before an @ is user information and not
    // the host. A scheme other than http or https fails even on loopback.
    const Case cases[] = {
        {"http://127.0.0.1:4100/firstcall", true},
        {"http://localhost/firstcall", true},
        {"http://[::1]:80/x", true},
        {"https://pay.example.com/firstcall", true},
        {"http://pay.example.com/firstcall", false},
        {"http://127.0.0.1.example.com/x", false},
        {"http://user@evil.com/x", false},
        {"ftp://127.0.0.1/x", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zb::web::isSafeEndpoint(c.url), c.safe) << c.url;
}

} // namespace
