// Statistics, their aggregation, the leaderboard order and the window around a player.
#include "test_server.h"

#include <gtest/gtest.h>

namespace zb::test {
namespace {

using nlohmann::json;

// Builds the request body for one statistic and sends nothing; TestServer::post does the sending.
// The value is 64 bits wide so that sums at the edge of the 32-bit range can be written without
// wrapping.
json post(const std::string& name, std::int64_t value) {
    return {{"Statistics", {{{"StatisticName", name}, {"Value", value}}}}};
}

// The defaulted comparison lets whole boards be compared as vectors, so id, value, position and
// order are checked together.
struct Entry {
    std::string id;
    int value;
    int position;
    bool operator==(const Entry&) const = default;
};

// Needs a successful answer: the reply is const, so operator[] cannot add a missing data or
// Leaderboard member and must find both.
std::vector<Entry> board(const Reply& reply) {
    std::vector<Entry> out;
    for (const auto& e : reply.body["data"]["Leaderboard"])
        out.push_back({e["PlayFabId"], e["StatValue"], e["Position"]});
    return out;
}

TEST(Leaderboard, HighestFirstAndTiesByWhoReachedTheValueFirst) {
    TestServer server;
    std::vector<Player> p;
    for (int i = 0; i < 5; ++i)
        p.push_back(server.signIn("player-" + std::to_string(i)));
    // Posting order decides ties; p[2] re-posts its unchanged value, which must not move it back.
    const std::pair<int, int> posts[] = {{0, 100}, {1, 250}, {2, 100}, {3, 300},
                                         {4, 100}, {2, 100}, {0, 90},  {0, 100}};
    // Each post has to succeed, since a lost one would change the order in which the values were
    // reached.
    for (auto [who, value] : posts)
        ASSERT_EQ(server.post("UpdatePlayerStatistics", post("Highscore", value), p[who].ticket).status, 200);
    auto top =
        server.post("GetLeaderboard", {{"StatisticName", "Highscore"}, {"StartPosition", 0}}, p[0].ticket);
    // Three players end on 100. p[0] posted it first, but then dropped to 90 and came back last,
    // so it ranks behind p[2] and p[4]. That 90 replaces 100 at all shows that the latest value
    // counts here.
    std::vector<Entry> expected = {{p[3].playFabId, 300, 0},
                                   {p[1].playFabId, 250, 1},
                                   {p[2].playFabId, 100, 2},
                                   {p[4].playFabId, 100, 3},
                                   {p[0].playFabId, 100, 4}};
    EXPECT_EQ(board(top), expected);

    // Asking for ten entries from position 3 returns the two that are left. They keep their
    // positions 3 and 4 on the whole board and are not numbered from 0 again.
    auto page = server.post("GetLeaderboard",
                            {{"StatisticName", "Highscore"}, {"StartPosition", 3}, {"MaxResultsCount", 10}},
                            p[0].ticket);
    EXPECT_EQ(board(page), std::vector<Entry>(expected.begin() + 3, expected.end()));
    // With five entries the last position is 4, so starting at 5 is just past the end and gives an
    // empty list, not an error.
    auto past =
        server.post("GetLeaderboard", {{"StatisticName", "Highscore"}, {"StartPosition", 5}}, p[0].ticket);
    EXPECT_TRUE(board(past).empty());
    // A statistic nobody has posted is also an empty board with a normal answer.
    auto nobody =
        server.post("GetLeaderboard", {{"StatisticName", "Unknown"}, {"StartPosition", 0}}, p[0].ticket);
    EXPECT_TRUE(board(nobody).empty());
}

TEST(Leaderboard, DisplayNamesAppearOnTheBoard) {
    TestServer server;
    Player a = server.signIn("a");
    server.post("UpdateUserTitleDisplayName", {{"DisplayName", "0x123456"}}, a.ticket);
    server.post("UpdatePlayerStatistics", post("Highscore", 100), a.ticket);
    auto top =
        server.post("GetLeaderboard", {{"StatisticName", "Highscore"}, {"StartPosition", 0}}, a.ticket);
    // The name looks like a hex number but must come back as the same text. The two posts above
    // are not checked, so a failure in either shows up here.
    EXPECT_EQ(top.body["data"]["Leaderboard"][0]["DisplayName"], "0x123456");
}

TEST(Leaderboard, ResultCountLimits) {
    TestServer server;
    Player a = server.signIn("a");
    // Twelve scores are more than the default page of ten and fewer than the largest allowed page
    // of 100, so the table can tell the two limits apart. The player asking has no score of its
    // own.
    for (int i = 0; i < 12; ++i) {
        Player q = server.signIn("q" + std::to_string(i));
        server.post("UpdatePlayerStatistics", post("Highscore", i), q.ticket);
    }
    struct Case {
        json count;
        int status;
        std::size_t entries;
    };
    // Null means the field is left out, which gives ten entries. Zero is allowed and gives none,
    // 100 is accepted and returns all twelve, and 101 and -1 are refused. The entries column is
    // not read for refused counts.
    const Case cases[] = {{nullptr, 200, 10}, {0, 200, 0},   {3, 200, 3},
                          {100, 200, 12},     {101, 400, 0}, {-1, 400, 0}};
    // Both calls must keep the same limits. The player asking is not on the board, so the window
    // call answers from the top and its sizes match the plain board.
    for (const char* call : {"GetLeaderboard", "GetLeaderboardAroundPlayer"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(call) + " " + c.count.dump());
            json body = {{"StatisticName", "Highscore"}, {"StartPosition", 0}};
            // The null case must leave the field out altogether, because sending a JSON null would
            // be a different request.
            if (!c.count.is_null())
                body["MaxResultsCount"] = c.count;
            auto reply = server.post(call, body, a.ticket);
            EXPECT_EQ(reply.status, c.status) << reply.raw;
            if (c.status == 200) {
                EXPECT_EQ(board(reply).size(), c.entries);
            } else {
                EXPECT_TRUE(isErrorEnvelope(reply.body, 400, "InvalidParams"));
            }
        }
    // StartPosition is required by GetLeaderboard, while the window test below leaves it out of
    // GetLeaderboardAroundPlayer.
    auto noStart = server.post("GetLeaderboard", {{"StatisticName", "Highscore"}}, a.ticket);
    EXPECT_TRUE(isErrorEnvelope(noStart.body, 400, "InvalidParams")) << noStart.raw;
}

TEST(Leaderboard, WindowAroundThePlayer) {
    TestServer server;
    std::vector<Player> p; // p[i] ends at position i: values 500, 400, 300, 200, 100
    for (int i = 0; i < 5; ++i) {
        p.push_back(server.signIn("player-" + std::to_string(i)));
        server.post("UpdatePlayerStatistics", post("Highscore", 500 - 100 * i), p[i].ticket);
    }
    Player without = server.signIn("no-score");
    // The cases point at players inside the vector, so p must not grow once the table is built.
    struct Case {
        const char* name;
        Player* who;
        int count;
        std::vector<int> positions;
    };
    // An odd count centres the player: 3 around position 2 gives 1 to 3. An even count puts the
    // spare entry below, so 4 gives 1 to 4. At either end the window slides to stay full, as the
    // last player with 3 gets 2 to 4, and a count larger than the board returns all five entries.
    const Case cases[] = {
        {"top, 3", &p[0], 3, {0, 1, 2}},
        {"middle, 3", &p[2], 3, {1, 2, 3}},
        {"bottom, 3", &p[4], 3, {2, 3, 4}},
        {"middle, 4", &p[2], 4, {1, 2, 3, 4}},
        {"own entry, 1", &p[3], 1, {3}},
        {"no value: the top", &without, 2, {0, 1}},
        {"more than there are", &p[1], 10, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply =
            server.post("GetLeaderboardAroundPlayer",
                        {{"StatisticName", "Highscore"}, {"MaxResultsCount", c.count}}, c.who->ticket);
        std::vector<int> positions;
        for (const auto& e : board(reply)) {
            positions.push_back(e.position);
            // Players were added in rank order, so the position doubles as the index of the player
            // who must stand there.
            EXPECT_EQ(e.id, p[std::size_t(e.position)].playFabId);
        }
        EXPECT_EQ(positions, c.positions);
    }
    // Another player's window, by id.
    auto byId = server.post(
        "GetLeaderboardAroundPlayer",
        {{"StatisticName", "Highscore"}, {"PlayFabId", p[4].playFabId}, {"MaxResultsCount", 1}}, p[0].ticket);
    // This must be fatal, because the next line reads the first entry.
    ASSERT_EQ(board(byId).size(), 1u);
    // The ticket belongs to the player at position 0, so position 4 shows that the PlayFabId in
    // the request chose the centre.
    EXPECT_EQ(board(byId)[0].position, 4);
}

TEST(Statistics, AggregationMethods) {
    // An empty old value means nothing was posted before, and stored is what a later read must
    // return, also after a refused post.
    struct Case {
        services::Aggregation how;
        std::optional<std::int64_t> old;
        std::int64_t posted;
        int status;
        std::int64_t stored;
    };
    using A = services::Aggregation;
    // A first value is stored as it is under Last, Max and Sum, so Max keeps -5 and does not
    // compare it with zero. Sums must fit in 32 bits: 2147483640 plus 7 is exactly 2147483647 and
    // passes, while plus 8 is refused and leaves the old value. Likewise -2147483647 minus 1 just
    // fits and minus 2 does not.
    const Case cases[] = {
        {A::Last, std::nullopt, 7, 200, 7},
        {A::Last, 10, 3, 200, 3},
        {A::Max, std::nullopt, -5, 200, -5},
        {A::Max, 10, 3, 200, 10},
        {A::Max, 10, 30, 200, 30},
        {A::Min, 10, 3, 200, 3},
        {A::Min, 10, 30, 200, 10},
        {A::Sum, std::nullopt, 4, 200, 4},
        {A::Sum, 10, 5, 200, 15},
        {A::Sum, 2147483640, 7, 200, 2147483647},
        {A::Sum, 2147483640, 8, 400, 2147483640},
        {A::Sum, -2147483647, -1, 200, -2147483648LL},
        {A::Sum, -2147483647, -2, 400, -2147483647},
    };
    for (const auto& c : cases) {
        // A missing old value is printed as -1 in the trace only.
        SCOPED_TRACE(std::to_string(int(c.how)) + " " + std::to_string(c.old.value_or(-1)) + " " +
                     std::to_string(c.posted));
        // The method is part of the settings handed over when the server opens, so each case needs
        // a server of its own.
        services::ServerSettings settings;
        settings.aggregations["Score"] = c.how;
        TestServer server(settings);
        Player p = server.signIn("p");
        if (c.old) {
            // The old value goes in through the same call, which works because a first post is
            // stored unchanged.
            ASSERT_EQ(server.post("UpdatePlayerStatistics", post("Score", *c.old), p.ticket).status, 200);
        }
        auto reply = server.post("UpdatePlayerStatistics", post("Score", c.posted), p.ticket);
        EXPECT_EQ(reply.status, c.status) << reply.raw;
        if (c.status != 200) {
            EXPECT_TRUE(isErrorEnvelope(reply.body, 400, "StatisticValueAggregationOverflow"));
        }
        // The value is read back after refused posts too, to show that an overflow neither clamps
        // nor clears what was stored.
        auto read = server.post("GetPlayerStatistics", {{"StatisticNames", {"Score"}}}, p.ticket);
        ASSERT_EQ(read.body["data"]["Statistics"].size(), 1u) << read.raw;
        EXPECT_EQ(read.body["data"]["Statistics"][0]["Value"], c.stored);
    }
}

TEST(Statistics, ReadsAndRefusedPosts) {
    TestServer server;
    Player p = server.signIn("p");
    server.post(
        "UpdatePlayerStatistics",
        {{"Statistics",
          {{{"StatisticName", "Highscore"}, {"Value", 100}}, {{"StatisticName", "Wins"}, {"Value", 2}}}}},
        p.ticket);
    auto all = server.post("GetPlayerStatistics", json::object(), p.ticket);
    EXPECT_EQ(all.body["data"]["Statistics"].size(), 2u);
    // A name without a value is left out of the answer and is not an error, so two names give one
    // entry.
    auto one = server.post("GetPlayerStatistics", {{"StatisticNames", {"Highscore", "Missing"}}}, p.ticket);
    ASSERT_EQ(one.body["data"]["Statistics"].size(), 1u);
    // The whole object is compared, so an extra field would fail as well. The parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(one.body["data"]["Statistics"][0],
              (json{{"StatisticName", "Highscore"}, {"Value", 100}, {"Version", 0}}));

    // Taken after the accepted post, so its statistic sum is 102. A refused request that stored
    // even one of its values would normally change it.
    auto before = server.snapshot();
    struct Case {
        json request;
        const char* error;
    };
    // The first request repeats a name, and neither value may be kept. The second names version 3
    // while the stored version is 0. The others lack the value, have an empty name, send text
    // where the list belongs, or send no list.
    const Case cases[] = {
        {{{"Statistics",
           {{{"StatisticName", "Highscore"}, {"Value", 1}}, {{"StatisticName", "Highscore"}, {"Value", 2}}}}},
         "DuplicateStatisticName"},
        {{{"Statistics", {{{"StatisticName", "Highscore"}, {"Value", 1}, {"Version", 3}}}}},
         "StatisticVersionInvalid"},
        {{{"Statistics", {{{"StatisticName", "Highscore"}}}}}, "InvalidParams"},
        {{{"Statistics", {{{"StatisticName", ""}, {"Value", 1}}}}}, "InvalidParams"},
        {{{"Statistics", "Highscore"}}, "InvalidParams"},
        {json::object(), "InvalidParams"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.dump());
        auto reply = server.post("UpdatePlayerStatistics", c.request, p.ticket);
        EXPECT_TRUE(isErrorEnvelope(reply.body, 400, c.error)) << reply.raw;
    }
    EXPECT_EQ(server.snapshot(), before);
}

TEST(TitleData, ServedFromTheSettings) {
    services::ServerSettings settings;
    settings.titleData = {{"PlayFab", "1"}, {"version", "1.0.3"}};
    TestServer server(settings);
    Player p = server.signIn("p");
    // A request without Keys returns every entry of the settings.
    auto all = server.post("GetTitleData", json::object(), p.ticket);
    EXPECT_EQ(all.body["data"]["Data"], (json{{"PlayFab", "1"}, {"version", "1.0.3"}}));
    // An unknown key is dropped from the answer without an error.
    auto some = server.post("GetTitleData", {{"Keys", {"version", "absent"}}}, p.ticket);
    EXPECT_EQ(some.body["data"]["Data"], (json{{"version", "1.0.3"}}));
}

} // namespace
} // namespace zb::test
