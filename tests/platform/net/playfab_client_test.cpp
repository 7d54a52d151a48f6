// The PlayFab client against a scripted server: the envelope rules, and what each call puts on the wire.
#include "platform/net/playfab_client.h"
#include "scripted_server.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace zb::test {
namespace {

using namespace zb::playfab;
using nlohmann::json;

// One GetUserData call and how it ended.
struct UserDataCall {
    bool done = false, succeeded = false;
    PlayFabError error;

    // Both callbacks keep a pointer to this object, so it has to stay in place until done is set.
    void send(PlayFabClient& client) {
        client.GetUserData(
            {},
            [this](const GetUserDataResult&) {
                succeeded = true;
                done = true;
            },
            [this](const PlayFabError& e) {
                error = e;
                done = true;
            });
    }
};

// The order of the members matters: the client's address needs the port of a running server, and
// destruction goes the other way, client first and server last. GoogleTest builds a new fixture
// for each test, so scripted answers and recorded requests do not carry over.
class PlayFabClientTest : public ::testing::Test {
protected:
    ScriptedServer server;
    WebClient web;
    PlayFabClient client{web, {"TITLE1", server.base()}};

    // Callbacks arrive only while web is polled, so a test has to drive the client itself. The
    // bound turns a lost callback into a failure instead of a hang. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    template <class Pred> void pollUntil(Pred done) {
        for (int i = 0; i < 5000 && !done(); ++i)
            web.poll(2);
        ASSERT_TRUE(done());
    }

    // Runs GetLeaderboard against a scripted answer and returns the outcome.
    struct Outcome {
        bool succeeded = false;
        GetLeaderboardResult result;
        PlayFabError error;
    };
    Outcome leaderboard(Scripted answer) {
        // Scripting a path again replaces its former answer, which lets one test call this helper
        // many times against the same server.
        server.always("/Client/GetLeaderboard", answer);
        Outcome out;
        bool done = false;
        client.GetLeaderboard(
            {"Highscore", 0, {}},
            [&](const GetLeaderboardResult& r) {
                out.succeeded = true;
                out.result = r;
                done = true;
            },
            [&](const PlayFabError& e) {
                out.error = e;
                done = true;
            });
        // The callbacks write to locals of this function, so it polls until one of them has run
        // before it returns the outcome.
        pollUntil([&] { return done; });
        return out;
    }
};

// Three layers are told apart. An error envelope is passed on with the server's own codes; a body
// that is not JSON counts as a failed connection (408, code 2); JSON whose data is missing or does
// not fit the result is a parse error (200, code 3).
TEST_F(PlayFabClientTest, EnvelopeRules) {
    struct Case {
        const char* name;
        Scripted answer;
        bool succeeded;
        // The code expected in the error, which need not be the HTTP status sent: the proxy's 502
        // page is reported as 408, and an envelope with code 400 inside an HTTP 200 is reported as
        // 400.
        int httpCode;
        std::string error;
        int errorCode;
    };
    // 4294967396 is 2^32 + 100, so cutting it to 32 bits would yield a believable score of 100; it
    // must be refused instead. The nested row is well-formed JSON, 70 arrays inside two objects,
    // and is refused for its depth alone.
    const Case cases[] = {
        {"success",
         {200, R"({"code":200,"status":"OK","data":{"Leaderboard":[],"Version":0}})"},
         true,
         0,
         "",
         0},
        {"error reported as success",
         {200,
          R"({"code":400,"status":"BadRequest","error":"InvalidParams","errorCode":1000,"errorMessage":"bad"})"},
         false,
         400,
         "InvalidParams",
         1000},
        {"not authenticated",
         {401, R"({"code":401,"status":"Unauthorized","error":"NotAuthenticated","errorCode":1074,)"
               R"("errorMessage":"This API method does not allow anonymous callers."})"},
         false,
         401,
         "NotAuthenticated",
         1074},
        {"HTML from a proxy",
         {502, "<html>Bad Gateway</html>", "text/html"},
         false,
         408,
         "ConnectionError",
         2},
        {"empty body", {200, "", "application/json"}, false, 408, "ConnectionError", 2},
        {"truncated",
         {200, R"({"code":200,"status":"OK","data":{"Leader)"},
         false,
         408,
         "ConnectionError",
         2},
        {"no data", {200, R"({"code":200,"status":"OK"})"}, false, 200, "JsonParseError", 3},
        {"data not an object",
         {200, R"({"code":200,"status":"OK","data":[1]})"},
         false,
         200,
         "JsonParseError",
         3},
        {"value out of int32 range",
         {200, R"({"code":200,"status":"OK","data":{"Leaderboard":[{"PlayFabId":"A","StatValue":4294967396,)"
               R"("Position":0}]}})"},
         false,
         200,
         "JsonParseError",
         3},
        {"member of the wrong type",
         {200,
          R"({"code":200,"status":"OK","data":{"Leaderboard":[{"PlayFabId":7,"StatValue":1,"Position":0}]}})"},
         false,
         200,
         "JsonParseError",
         3},
        {"nested too deeply",
         {200, "{\"code\":200,\"data\":{\"x\":" + std::string(70, '[') + std::string(70, ']') + "}}"},
         false,
         200,
         "JsonParseError",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = leaderboard(c.answer);
        EXPECT_EQ(out.succeeded, c.succeeded) << out.error.ErrorMessage;
        // A successful row has no error to compare, so its last three columns are fillers.
        if (!c.succeeded) {
            EXPECT_EQ(out.error.HttpCode, c.httpCode);
            EXPECT_EQ(out.error.Error, c.error);
            EXPECT_EQ(out.error.ErrorCode, c.errorCode);
            // A message is required even where the server supplied none, as with the empty body.
            EXPECT_FALSE(out.error.ErrorMessage.empty());
        }
    }
}

TEST_F(PlayFabClientTest, ResultsAreDecoded) {
    // The two scores are the ends of the int32 range, which must still be accepted. The second
    // entry lacks a DisplayName and has a Profile member; neither may make the decoding fail.
    auto out = leaderboard(
        {200, R"({"code":200,"status":"OK","data":{"Version":0,"Leaderboard":[)"
              R"({"PlayFabId":"A1","DisplayName":"0x123456","StatValue":-2147483648,"Position":0},)"
              R"({"PlayFabId":"B2","StatValue":2147483647,"Position":1,"Profile":{"x":1}}]}})"});
    ASSERT_TRUE(out.succeeded) << out.error.ErrorMessage;
    // This has to stop the test on a mismatch, because the lines below index both entries.
    ASSERT_EQ(out.result.Leaderboard.size(), 2u);
    EXPECT_EQ(out.result.Leaderboard[0].DisplayName, "0x123456");
    // The literal 2147483648 does not fit an int and so has a wider type; the comparison is made
    // in that type and nothing wraps.
    EXPECT_EQ(out.result.Leaderboard[0].StatValue, -2147483648);
    EXPECT_EQ(out.result.Leaderboard[1].DisplayName, ""); // absent means none
    EXPECT_EQ(out.result.Leaderboard[1].Position, 1);
}

TEST_F(PlayFabClientTest, ErrorReportListsTheDetails) {
    server.always(
        "/Client/RegisterPlayFabUser",
        {400,
         R"({"code":400,"status":"BadRequest","error":"InvalidParams","errorCode":1000,)"
         R"("errorMessage":"Invalid input parameters","errorDetails":{"Email":["Email address is not valid."],)"
         R"("Password":["Password must be between 6 and 100 characters.","Too plain."]}})"});
    PlayFabError error;
    bool done = false;
    // Both callbacks set done, so an unexpected success ends the wait at once and then fails on
    // the report text.
    client.RegisterPlayFabUser(
        {"x", "x", "x", "", false}, [&](const RegisterPlayFabUserResult&) { done = true; },
        [&](const PlayFabError& e) {
            error = e;
            done = true;
        });
    pollUntil([&] { return done; });
    // Each field of the details gets a line of its own, and several messages for one field are
    // joined with ", ". That is why "characters." is followed by a comma here.
    EXPECT_EQ(error.GenerateErrorReport(),
              "Invalid input parameters\nEmail: Email address is not valid.\n"
              "Password: Password must be between 6 and 100 characters., Too plain.");
}

TEST_F(PlayFabClientTest, WhatEachCallSends) {
    const std::string login =
        R"({"code":200,"status":"OK","data":{"SessionTicket":"TICKET-1","PlayFabId":"ABC","NewlyCreated":true}})";
    server.on("/Client/LoginWithCustomID", [&](const Received&) { return Scripted{200, login}; });
    // An empty data object is enough for these calls to succeed, since members absent from a
    // result are not an error.
    for (const char* call : {"GetAccountInfo", "UpdateUserTitleDisplayName", "GetUserData", "UpdateUserData",
                             "GetPlayerStatistics", "UpdatePlayerStatistics", "GetLeaderboard",
                             "GetLeaderboardAroundPlayer", "GetTitleData", "SendAccountRecoveryEmail"})
        server.always(std::string("/Client/") + call, {200, R"({"code":200,"status":"OK","data":{}})"});

    // Only successes are counted. A failed call is reported by fail and also leaves the count
    // short, so the wait below fails as well.
    int done = 0;
    // The generic parameter lets one callable serve as the success callback for every result type.
    auto count = [&](const auto&) { ++done; };
    auto fail = [&](const PlayFabError& e) { ADD_FAILURE() << e.ErrorMessage; };
    client.LoginWithCustomID(
        {"device-7", true},
        [&](const LoginResult& r) {
            EXPECT_EQ(r.PlayFabId, "ABC");
            EXPECT_TRUE(r.NewlyCreated);
            ++done;
        },
        fail);
    // The login has to finish before the other calls go out: the session ticket they carry comes
    // from its answer.
    pollUntil([&] { return done == 1; });
    EXPECT_TRUE(client.IsClientLoggedIn());
    EXPECT_EQ(client.sessionTicket(), "TICKET-1");

    // Sent while a ticket is held, so its absence from this request, checked below, shows that the
    // call leaves it out.
    client.SendAccountRecoveryEmail({"me@example.com", ""}, count, fail);
    client.GetAccountInfo({"ABC", "", "", ""}, count, fail);
    client.UpdateUserTitleDisplayName({"0x123456"}, count, fail);
    client.GetUserData({std::nullopt, "", std::nullopt}, count, fail);
    UpdateUserDataRequest update;
    // A key with a value of nullopt is still sent, as JSON null. This differs from an optional
    // request member, which is left out when it is not set.
    update.Data = {{"Coins", "1500"}, {"Old", std::nullopt}};
    update.Permission = UserDataPermission::Public;
    client.UpdateUserData(update, count, fail);
    client.GetPlayerStatistics({std::vector<std::string>{"Highscore"}}, count, fail);
    client.UpdatePlayerStatistics({{{"Highscore", 100, std::nullopt}}}, count, fail);
    client.GetLeaderboard({"Highscore", 0, std::nullopt}, count, fail);
    client.GetLeaderboardAroundPlayer({"Highscore", "", 1}, count, fail);
    client.GetTitleData({}, count, fail);
    // One login and the ten calls above. They are in flight together and may finish in any order.
    pollUntil([&] { return done == 11; });

    // Requests are looked up by call name because their order of arrival is not fixed. A second
    // request for the same call would overwrite the first, so each call is made once in this test.
    std::map<std::string, Received> sent;
    for (const auto& r : server.received())
        sent[r.path.substr(std::string("/Client/").size())] = r;
    // The bodies are compared as parsed JSON: the order of keys and the spacing do not matter, but
    // an extra or missing key fails. An empty body is written json::object() because a plain {}
    // would mean null.
    const std::map<std::string, json> bodies = {
        {"LoginWithCustomID", {{"TitleId", "TITLE1"}, {"CustomId", "device-7"}, {"CreateAccount", true}}},
        {"SendAccountRecoveryEmail", {{"TitleId", "TITLE1"}, {"Email", "me@example.com"}}},
        {"GetAccountInfo", {{"PlayFabId", "ABC"}}},
        {"UpdateUserTitleDisplayName", {{"DisplayName", "0x123456"}}},
        {"GetUserData", json::object()}, // an empty PlayFabId is left out
        {"UpdateUserData", {{"Data", {{"Coins", "1500"}, {"Old", nullptr}}}, {"Permission", "Public"}}},
        {"GetPlayerStatistics", {{"StatisticNames", {"Highscore"}}}},
        {"UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "Highscore"}, {"Value", 100}}}}}},
        {"GetLeaderboard",
         {{"StatisticName", "Highscore"}, {"StartPosition", 0}}}, // StartPosition always sent
        {"GetLeaderboardAroundPlayer", {{"StatisticName", "Highscore"}, {"MaxResultsCount", 1}}},
        {"GetTitleData", json::object()},
    };
    const std::set<std::string> anonymous = {"LoginWithCustomID", "SendAccountRecoveryEmail"};
    for (const auto& [call, body] : bodies) {
        SCOPED_TRACE(call);
        // Without this check the lookup below would quietly insert an empty request for a call
        // that was never sent.
        ASSERT_TRUE(sent.count(call));
        const auto& r = sent[call];
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(json::parse(r.body), body);
        // rfind from position 0 tests for a prefix, so a charset after the media type is accepted.
        EXPECT_EQ(r.header("Content-Type").rfind("application/json", 0), 0u);
        if (anonymous.count(call)) {
            EXPECT_FALSE(r.has("X-Authorization"));
        } else {
            EXPECT_EQ(r.header("X-Authorization"), "TICKET-1");
        }
    }
}

TEST_F(PlayFabClientTest, AddressesOfTheHostedAndTheLocalService) {
    // With no address given, the host is made from the title id. Nothing is sent in this test;
    // only the addresses are built.
    PlayFabClient hosted(web, {"A1B2C", ""});
    EXPECT_EQ(hosted.callUrl("LoginWithCustomID"), "https://A1B2C.playfabapi.com/Client/LoginWithCustomID");
    // The base address ends in a slash and the path starts with one, yet the result must hold just
    // one between them.
    PlayFabClient local(web, {"A1B2C", "http://127.0.0.1:8080/"});
    EXPECT_EQ(local.callUrl("GetUserData"), "http://127.0.0.1:8080/Client/GetUserData");
}

TEST_F(PlayFabClientTest, NoServiceIsAConnectionError) {
    // The port has no listener, so the connection is refused and no HTTP answer exists.
    PlayFabClient offline(web, {"TITLE1", "http://127.0.0.1:" + std::to_string(closedPort())});
    PlayFabError error;
    bool done = false;
    offline.GetUserData(
        {}, [&](const GetUserDataResult&) { done = true; },
        [&](const PlayFabError& e) {
            error = e;
            done = true;
        });
    pollUntil([&] { return done; });
    // No server sent this 408: it is the code the client itself gives to a failed connection, as
    // in the envelope cases.
    EXPECT_EQ(error.HttpCode, 408);
    EXPECT_EQ(error.Error, "ConnectionError");
    // Only the start of the message is fixed; the rest may vary with the cause.
    EXPECT_EQ(error.ErrorMessage.rfind("Failed to contact server", 0), 0u);
}

TEST_F(PlayFabClientTest, ADestroyedClientNeverCallsBack) {
    // The answer is held back for 50 ms, so the request is still under way when the client goes
    // out of scope.
    server.always("/Client/GetUserData",
                  {200, R"({"code":200,"status":"OK","data":{}})", "application/json", 50});
    {
        PlayFabClient shortLived(web, {"TITLE1", server.base()});
        shortLived.GetUserData(
            {}, [](const GetUserDataResult&) { ADD_FAILURE(); }, [](const PlayFabError&) { ADD_FAILURE(); });
    }
    // The web client outlives the destroyed client and keeps being polled, which gives a late
    // answer its chance to reach a callback.
    for (int i = 0; i < 100; ++i)
        web.poll(2);
    // Nothing may stay behind in the web client on behalf of the destroyed one.
    EXPECT_EQ(web.pending(), 0u);
}

TEST_F(PlayFabClientTest, AThrottledCallIsSentAgainNoSoonerThanAsked) {
    // The text stops right after the last key; the handler completes it with the number of seconds
    // and the closing brace.
    const std::string throttled =
        R"({"code":429,"status":"TooManyRequests","error":"APIClientRequestRateLimitExceeded","errorCode":1199,)"
        R"("errorMessage":"slow down","retryAfterSeconds":)";
    struct Case {
        const char* name;
        int throttledTimes;    // answers of 429 before a 200
        int retryAfterSeconds; // what each 429 asks for
        bool succeeds;
        int attempts;
    };
    // A call is sent at most four times, the first attempt and three repeats. With nine refusals
    // the fourth one is therefore reported, and a demand to wait 120 seconds is reported at once,
    // without a repeat.
    const Case cases[] = {
        {"once, then served", 1, 1, true, 2},
        {"three times, then served", 3, 1, true, 4},
        {"more often than the client retries", 9, 1, false, 4},
        {"asked to wait too long", 1, 120, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::chrono::steady_clock::time_point> times;
        // The handler runs on a thread of the server while the test reads the times on its own.
        std::mutex mutex;
        // The handler refers to variables of this round of the loop, so each round installs a new
        // one before it sends its call.
        server.on("/Client/GetUserData", [&](const Received&) {
            std::lock_guard lock(mutex);
            times.push_back(std::chrono::steady_clock::now());
            // The current request is already in the list. With one refusal wanted, the first
            // request sees size 1 and gets 429, the second sees 2 and is served.
            if (int(times.size()) <= c.throttledTimes)
                return Scripted{429, throttled + std::to_string(c.retryAfterSeconds) + "}"};
            return Scripted{200, R"({"code":200,"status":"OK","data":{"Data":{},"DataVersion":3}})"};
        });
        UserDataCall call;
        call.send(client);
        // The row with three refusals waits about three seconds in all; the limit on polls has to
        // leave room for that.
        pollUntil([&] { return call.done; });
        EXPECT_EQ(call.succeeded, c.succeeds);
        std::lock_guard lock(mutex);
        EXPECT_EQ(int(times.size()), c.attempts);
        // The gaps are measured where the requests arrive. A request for one second must give at
        // least 995 ms, the 5 ms being slack for timing.
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_GE(times[i] - times[i - 1], std::chrono::milliseconds(c.retryAfterSeconds * 1000 - 5))
                << i;
        if (!c.succeeds) {
            EXPECT_EQ(call.error.HttpCode, 429);
            EXPECT_EQ(call.error.Error, "APIClientRequestRateLimitExceeded");
            EXPECT_EQ(call.error.RetryAfterSeconds, c.retryAfterSeconds);
        }
    }
}

TEST_F(PlayFabClientTest, SigningOutForgetsTheTicketAndAsksTheServerToRevokeIt) {
    server.always(
        "/Client/LoginWithCustomID",
        {200,
         R"({"code":200,"status":"OK","data":{"SessionTicket":"T-1","PlayFabId":"P1","NewlyCreated":false}})"});
    server.always("/Local/SignOut", {200, R"({"code":200,"status":"OK","data":{}})"});
    bool signedIn = false;
    client.LoginWithCustomID(
        {"device", true}, [&](const LoginResult&) { signedIn = true; }, nullptr);
    // The ticket must be in hand before signing out, or there would be nothing to revoke.
    pollUntil([&] { return signedIn; });
    bool out = false;
    client.SignOut([&] { out = true; });
    // The ticket is gone as soon as SignOut returns, before the server has answered.
    EXPECT_FALSE(client.IsClientLoggedIn());
    pollUntil([&] { return out; });
    auto sent = server.received();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].path, "/Local/SignOut");
    // The request still carries the old ticket, so SignOut has to put it into the request before
    // forgetting it.
    EXPECT_EQ(sent[1].header("X-Authorization"), "T-1");
}

} // namespace
} // namespace zb::test

namespace zb::test {
namespace {

// A server on 127.0.0.1 that reads each request and closes its connection without a byte of answer for
// the first `unanswered` connections, then answers a success.
class ClosingServer {
public:
    explicit ClosingServer(int unanswered) : unanswered_(unanswered) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, so the system picks a free one; getsockname
        // below reads back which.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 8);
        socklen_t size = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
        // The thread starts last because serve() uses the listening socket at once.
        thread_ = std::thread([this] { serve(); });
    }
    // On Linux, shutdown wakes a thread blocked in accept, which closing the socket alone does not
    // do. accept then fails, serve() returns and the join can finish.
    ~ClosingServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int connections() const { return connections_; }

private:
    // Connections are served one after another on this single thread until accept fails.
    void serve() {
        for (;;) {
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0)
                return;
            std::string request;
            char buffer[4096];
            // The head and the body of a small call arrive together on loopback.
            while (request.find("\r\n\r\n") == std::string::npos) {
                // A request may arrive in pieces, so they are gathered until the blank line that
                // ends the head. If the peer closes early or an error occurs, the connection still
                // counts.
                ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, std::size_t(n));
            }
            // The connection is counted before the comparison: with one unanswered, the first
            // gives 1 > 1 and is closed silently, the second gives 2 > 1 and is answered.
            if (++connections_ > unanswered_) {
                std::string body = R"({"code":200,"status":"OK","data":{"Data":{}}})";
                std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                     std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
                ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
            ::close(fd);
        }
    }
    int unanswered_;
    int listener_ = -1;
    int port_ = 0;
    // Written by the serving thread and read by the test, hence atomic.
    std::atomic<int> connections_{0};
    std::thread thread_;
};

} // namespace

TEST(PlayFabClientUnanswered, ACallTheServerClosedWithoutAnswerIsSentOnceMore) {
    struct Case {
        const char* name;
        int unanswered; // connections closed without a byte of answer before a success
        bool succeeds;
        // How many connections the server should see. One repeat is allowed, so two is the most
        // even when both are closed.
        int connections;
    } cases[] = {
        {"answered at once", 0, true, 1},
        {"closed once, answered the second time", 1, true, 2},
        {"closed twice: reported", 2, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new server, so its count starts at zero. Being declared first, it is
        // also destroyed after the clients that use it.
        ClosingServer server(c.unanswered);
        WebClient web;
        PlayFabClient client(web, {"TITLE1", server.base()});
        UserDataCall call;
        call.send(client);
        for (int i = 0; i < 5000 && !call.done; ++i)
            web.poll(2);
        ASSERT_TRUE(call.done);
        EXPECT_EQ(call.succeeded, c.succeeds) << call.error.ErrorMessage;
        // The server counts a connection before it answers or closes it, so the number is final
        // once the call has ended.
        EXPECT_EQ(server.connections(), c.connections);
        if (!c.succeeds) {
            EXPECT_EQ(call.error.Error, "ConnectionError");
        }
    }
}

} // namespace zb::test
