// The gate in front of every call: tickets on authenticated calls, the title id on anonymous ones,
// the envelope on every answer, and a socket on 127.0.0.1 only.
#include "test_server.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace zb::test {
namespace {

using nlohmann::json;

// Each name here is posted with the body validBody returns for it, so a call that needs fields
// must also get a branch there or its valid-ticket case fails.
const char* const kAuthenticatedCalls[] = {
    "GetAccountInfo", "UpdateUserTitleDisplayName", "GetUserData",
    "UpdateUserData", "GetPlayerStatistics",        "UpdatePlayerStatistics",
    "GetLeaderboard", "GetLeaderboardAroundPlayer", "GetTitleData",
};

// These calls carry no ticket, and the title id test below sends the same body to each of them.
const char* const kAnonymousCalls[] = {
    "LoginWithCustomID",     "LoginWithAndroidDeviceID", "LoginWithIOSDeviceID",     "LoginWithPlayFab",
    "LoginWithEmailAddress", "RegisterPlayFabUser",      "SendAccountRecoveryEmail",
};

// A body each call accepts, so a refusal can only come from the gate.
json validBody(const std::string& call) {
    if (call == "UpdateUserTitleDisplayName")
        return {{"DisplayName", "Gatekeeper"}};
    if (call == "UpdateUserData")
        return {{"Data", {{"Coins", "1"}}}};
    // The extra layer of braces makes Statistics an array holding one object, not an object
    // itself.
    if (call == "UpdatePlayerStatistics")
        return {{"Statistics", {{{"StatisticName", "Highscore"}, {"Value", 1}}}}};
    if (call == "GetLeaderboard")
        return {{"StatisticName", "Highscore"}, {"StartPosition", 0}};
    if (call == "GetLeaderboardAroundPlayer")
        return {{"StatisticName", "Highscore"}};
    // GetAccountInfo, GetUserData, GetPlayerStatistics and GetTitleData end here, because an empty
    // object is enough for them.
    return json::object();
}

TEST(AuthGate, EveryAuthenticatedCallChecksItsTicket) {
    TestServer server;
    Player player = server.signIn("device-1");
    Player stale = server.signIn("device-2");
    // After this step the first two tickets are 86390 seconds old. The later 20 seconds bring them
    // to 86410, past a day of 86400, while the ticket taken in between is only 20 seconds old.
    server.advanceSeconds(24 * 3600 - 10);
    Player fresh = server.signIn("device-1"); // a second ticket; the first stays valid until it expires
    server.advanceSeconds(20);                // `player` and `stale` have now expired

    struct Case {
        const char* name;
        std::string ticket;
        int status;
        const char* error;
    };
    // An empty ticket makes post leave the header out, which is answered NotAuthenticated. A
    // ticket that is sent but unknown or expired is answered InvalidSessionTicket, even when its
    // account holds a newer valid one.
    const Case cases[] = {
        {"no ticket", "", 401, "NotAuthenticated"},
        {"unknown ticket", "0123456789ABCDEF-" + std::string(64, 'a'), 401, "InvalidSessionTicket"},
        {"expired ticket", stale.ticket, 401, "InvalidSessionTicket"},
        {"expired ticket of a signed-in account", player.ticket, 401, "InvalidSessionTicket"},
        {"valid ticket", fresh.ticket, 200, ""},
    };
    for (const char* call : kAuthenticatedCalls)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(call) + ", " + c.name);
            auto reply = server.post(call, validBody(call), c.ticket);
            EXPECT_EQ(reply.status, c.status) << reply.raw;
            if (c.status == 200) {
                // If the body was not JSON it is null here, and operator[] on it yields another
                // null, so the check fails with the raw answer instead of throwing.
                EXPECT_TRUE(reply.body["data"].is_object()) << reply.raw;
            } else {
                EXPECT_TRUE(isErrorEnvelope(reply.body, c.status, c.error)) << reply.raw;
            }
        }
}

TEST(AuthGate, AnonymousCallsCheckTheTitleIdBeforeAnythingElse) {
    TestServer server;
    // Taken before the loop so that the comparison at the end covers both refused requests of
    // every call.
    auto before = server.snapshot();
    for (const char* call : kAnonymousCalls) {
        SCOPED_TRACE(call);
        // One body holds the fields of several calls at once, so TitleId is the field that is
        // missing whichever call is posted.
        json body = {{"CustomId", "x"},
                     {"CreateAccount", true},
                     {"Username", "someone"},
                     {"Password", "secret"},
                     {"Email", "someone@example.com"}};
        auto missing = server.post(call, body);
        EXPECT_EQ(missing.status, 400);
        EXPECT_TRUE(isErrorEnvelope(missing.body, 400, "InvalidParams")) << missing.raw;
        EXPECT_TRUE(missing.body["errorDetails"].contains("TitleId")) << missing.raw;
        // The same body with a title id other than kTitleId must give a different error from a
        // missing one.
        body["TitleId"] = "OTHER";
        auto wrong = server.post(call, body);
        EXPECT_EQ(wrong.status, 400);
        EXPECT_TRUE(isErrorEnvelope(wrong.body, 400, "InvalidTitleId")) << wrong.raw;
    }
    EXPECT_EQ(server.snapshot(), before);
}

TEST(AuthGate, ReportErrorAsSuccessKeepsTheRealCodeInTheBody) {
    TestServer server;
    // No ticket is sent, so the call fails with 401. The header changes only the HTTP status to
    // 200, which is why the status and the code in the body are checked apart.
    auto reply = server.post("GetUserData", json::object(), "", {{"X-ReportErrorAsSuccess", "true"}});
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(isErrorEnvelope(reply.body, 401, "NotAuthenticated")) << reply.raw;
}

TEST(AuthGate, ListensOnLoopbackOnly) {
    TestServer server;
    // /proc/net/tcp lists listening sockets (state 0A) as hex "address:port".
    std::ifstream tcp("/proc/net/tcp");
    std::string line;
    char wanted[16];
    // The port is padded to four upper-case hex digits to match the table, so port 8080 becomes
    // ":1F90".
    std::snprintf(wanted, sizeof wanted, ":%04X", server.port());
    int listening = 0;
    while (std::getline(tcp, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        // The length test comes first because size() - 5 would wrap around on a shorter field.
        if (state == "0A" && local.size() > 5 && local.substr(local.size() - 5) == wanted) {
            ++listening;
            EXPECT_EQ(local.substr(0, 8), "0100007F") << line;
        }
    }
    // An exact count also fails the test when the table could not be read or the server never
    // started, where the loop would check nothing.
    EXPECT_EQ(listening, 1);
}

} // namespace
} // namespace zb::test
