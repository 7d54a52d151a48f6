// What one player can make the server keep: keys and bytes per call and in all, statistics per call and in
// all, and keys per read. Each refusal has the service's error name and leaves nothing written.
#include "test_server.h"

#include <gtest/gtest.h>

namespace zb::test {
namespace {

using nlohmann::json;

json keys(int first, int count, const std::string& value = "v") {
    json data = json::object();
    for (int i = first; i < first + count; ++i)
        data["K" + std::to_string(i)] = value;
    return data;
}

json statistics(int first, int count) {
    json list = json::array();
    for (int i = first; i < first + count; ++i)
        list.push_back({{"StatisticName", "S" + std::to_string(i)}, {"Value", i}});
    return {{"Statistics", list}};
}

TEST(PlayerLimits, EachLimitHasItsErrorAndWritesNothing) {
    TestServer server;
    Player p = server.signIn("hoarder");
    // Fill the player up to just inside the per-player limits: 990 keys, then ~900 KB in three values.
    for (int i = 0; i < 99; ++i)
        ASSERT_EQ(server.post("UpdateUserData", {{"Data", keys(i * 10, 10)}}, p.ticket).status, 200);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(server
                      .post("UpdateUserData",
                            {{"Data", {{"Big" + std::to_string(i), std::string(295000, 'x')}}}}, p.ticket)
                      .status,
                  200);
    ASSERT_EQ(server.post("UpdatePlayerStatistics", statistics(0, 25), p.ticket).status, 200);
    for (int i = 1; i < 4; ++i)
        ASSERT_EQ(server.post("UpdatePlayerStatistics", statistics(i * 25, 25), p.ticket).status, 200);

    std::string accented;
    for (int i = 0; i < 101; ++i)
        accented += "\xc3\xa9"; // é: two bytes, one character
    struct Case {
        const char* name;
        const char* call;
        json body;
        const char* error;
    };
    const Case cases[] = {
        {"eleven keys in one call", "UpdateUserData", {{"Data", keys(5000, 11)}}, "TooManyKeys"},
        {"a value of 300,001 bytes",
         "UpdateUserData",
         {{"Data", {{"V", std::string(300001, 'x')}}}},
         "DataLengthExceeded"},
        {"a key of 101 characters", "UpdateUserData", {{"Data", {{accented, "v"}}}}, "KeyLengthExceeded"},
        {"the player's 1,001st key", "UpdateUserData", {{"Data", keys(5000, 8)}}, "TooManyKeys"},
        {"the player's bytes past 1,000,000",
         "UpdateUserData",
         {{"Data", {{"Big3", std::string(120000, 'x')}}}},
         "DataLengthExceeded"},
        {"26 statistics in one call", "UpdatePlayerStatistics", statistics(1000, 26),
         "StatisticCountLimitExceeded"},
        {"the player's 101st statistic", "UpdatePlayerStatistics", statistics(100, 1),
         "StatisticCountLimitExceeded"},
        {"1,001 keys in one read",
         "GetUserData",
         {{"Keys", json(std::vector<std::string>(1001, "K1"))}},
         "InvalidParams"},
    };
    auto before = server.snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = server.post(c.call, c.body, p.ticket);
        EXPECT_EQ(reply.status, 400) << reply.raw.substr(0, 300);
        EXPECT_TRUE(isErrorEnvelope(reply.body, 400, c.error)) << reply.raw.substr(0, 300);
    }
    EXPECT_EQ(server.snapshot(), before);

    // Just inside: a key of 100 characters in 200 bytes, and rewriting a key in place, which adds nothing.
    std::string hundred = accented.substr(2);
    EXPECT_EQ(server.post("UpdateUserData", {{"Data", {{hundred, "v"}}}}, p.ticket).status, 200);
    EXPECT_EQ(
        server.post("UpdateUserData", {{"Data", {{"Big0", std::string(295000, 'y')}}}}, p.ticket).status,
        200);
    EXPECT_EQ(server.post("UpdatePlayerStatistics", statistics(0, 25), p.ticket).status, 200);
}

TEST(PlayerLimits, AReadOfManyKeysIsOneBoundedAnswer) {
    TestServer server;
    Player p = server.signIn("reader");
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(server.post("UpdateUserData", {{"Data", keys(i * 10, 10)}}, p.ticket).status, 200);
    // A thousand names, most of them absent and some repeated: only the stored ones come back, once each.
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back("K" + std::to_string(i % 500));
    auto reply = server.post("GetUserData", {{"Keys", names}}, p.ticket);
    ASSERT_EQ(reply.status, 200) << reply.raw.substr(0, 200);
    EXPECT_EQ(reply.body["data"]["Data"].size(), 100u);
    EXPECT_EQ(reply.body["data"]["Data"]["K42"]["Value"], "v");
}

} // namespace
} // namespace zb::test
