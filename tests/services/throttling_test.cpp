// Throttles: calls per player and per address, password checks and failed sign-ins, each answered with
// 429, Retry-After and retryAfterSeconds; and tickets ended by signing out or by a new password.
#include "services/playfab/password_reset.h"
#include "test_server.h"

#include <gtest/gtest.h>

namespace zb::test {
namespace {

using nlohmann::json;

// The envelope check comes first because value() would throw on a body that is not an object. The
// header and the body must name the same wait, and it is at least one second, so a client is never
// told to retry at once.
bool isThrottled(const Reply& r) {
    return r.status == 429 && isErrorEnvelope(r.body, 429, "APIClientRequestRateLimitExceeded") &&
           r.body.value("retryAfterSeconds", 0) >= 1 &&
           r.retryAfter == std::to_string(r.body.value("retryAfterSeconds", 0));
}

// CreateAccount is set, so an id not seen before signs in as well and a refusal cannot come from a
// missing account.
json login(const std::string& customId) {
    return {{"TitleId", kTitleId}, {"CustomId", customId}, {"CreateAccount", true}};
}

TEST(Throttling, CallsPerPlayerAreLimitedAndRefillWithTime) {
    services::ServerSettings settings;
    settings.rateLimits.callsPerPlayer = {2, 4}; // bursts of 4, then 2 a second
    TestServer server(settings);
    Player busy = server.signIn("busy");
    Player calm = server.signIn("calm");
    // The clock does not move by itself, so nothing refills during the loop. Four calls use up the
    // burst of 4 and the next one is refused. All four pass, so signing in has not drawn on this
    // allowance.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(server.post("GetUserData", json::object(), busy.ticket).status, 200);
    auto refused = server.post("UpdateUserData", {{"Data", {{"Coins", "1"}}}}, busy.ticket);
    EXPECT_TRUE(isThrottled(refused)) << refused.raw << " Retry-After: " << refused.retryAfter;
    EXPECT_FALSE(
        server.post("GetUserData", json::object(), busy.ticket).body["data"]["Data"].contains("Coins"));
    // Another player is not held back by the busy one.
    EXPECT_EQ(server.post("GetUserData", json::object(), calm.ticket).status, 200);
    // One second at 2 calls a second gives back two calls, enough for the write that was refused
    // before.
    server.advanceSeconds(1);
    EXPECT_EQ(server.post("UpdateUserData", {{"Data", {{"Coins", "1"}}}}, busy.ticket).status, 200);
}

TEST(Throttling, CallsWithoutAValidTicketAreLimitedPerAddress) {
    services::ServerSettings settings;
    // A burst of 3, then one call a second.
    settings.rateLimits.anonymousCallsPerAddress = {1, 3};
    TestServer server(settings);
    // A sign-in, a call with an unknown ticket and a call with no ticket use up the three
    // together, which shows that they share one allowance for the address.
    ASSERT_EQ(server.post("LoginWithCustomID", login("a")).status, 200);
    ASSERT_EQ(server.post("GetUserData", json::object(), "guessed-ticket").status, 401);
    ASSERT_EQ(server.post("GetUserData", json::object()).status, 401);
    EXPECT_TRUE(isThrottled(server.post("LoginWithCustomID", login("b"))));
    // The throttle answers before the ticket does: the same kind of request got 401 above and now
    // gets 429.
    EXPECT_TRUE(isThrottled(server.post("GetUserData", json::object(), "another-guess")));
    // One second gives back exactly one call, which the sign-in below uses.
    server.advanceSeconds(1);
    EXPECT_EQ(server.post("LoginWithCustomID", login("b")).status, 200);
}

TEST(Throttling, FailedSignInsLockTheAccountBeforeAnyHashing) {
    services::ServerSettings settings;
    // Three failures are allowed at once, and after that one more comes back every 60 seconds.
    settings.rateLimits.failedLoginsPerAccount = {1.0 / 60, 3};
    TestServer server(settings);
    server.registerUser("victim", "right-password");
    server.registerUser("bystander", "right-password");
    // Both names reach the server from the same address, so what sets them apart below is the
    // account.
    auto attempt = [&](const std::string& user, const std::string& password) {
        return server.post("LoginWithPlayFab",
                           {{"TitleId", kTitleId}, {"Username", user}, {"Password", password}});
    };
    // Each wrong guess is still answered as a wrong password. Only the attempt after the third
    // finds the account locked.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(isErrorEnvelope(attempt("victim", "guess" + std::to_string(i)).body, 401,
                                    "InvalidUsernameOrPassword"));
    // Locked: even the right password waits, and the answer says for how long.
    auto locked = attempt("victim", "right-password");
    EXPECT_TRUE(isThrottled(locked)) << locked.raw;
    // One attempt at a rate of 1/60 a second takes 60 seconds to come back, and the bound of 59
    // leaves a second for rounding.
    EXPECT_GE(locked.body.value("retryAfterSeconds", 0), 59);
    EXPECT_EQ(attempt("VICTIM", "right-password").status, 429) << "the lock ignores the case of the name";
    // Failures are counted per account, so the other user signs in while the first is locked.
    EXPECT_EQ(attempt("bystander", "right-password").status, 200);
    // A full minute gives back one attempt, and the right password then works again.
    server.advanceSeconds(60);
    EXPECT_EQ(attempt("victim", "right-password").status, 200);
}

TEST(Throttling, PasswordChecksPerAddressAreLimited) {
    services::ServerSettings settings;
    // A burst of 2, then one a second. Registering takes the first and signing in the second, so
    // the next registration is refused: both calls count as password checks.
    settings.rateLimits.passwordChecksPerAddress = {1, 2};
    TestServer server(settings);
    server.registerUser("first", "password-1");
    ASSERT_EQ(server
                  .post("LoginWithPlayFab",
                        {{"TitleId", kTitleId}, {"Username", "first"}, {"Password", "password-1"}})
                  .status,
              200);
    auto third = server.post("RegisterPlayFabUser", {{"TitleId", kTitleId},
                                                     {"Username", "second"},
                                                     {"Email", "second@example.com"},
                                                     {"Password", "password-2"}});
    EXPECT_TRUE(isThrottled(third)) << third.raw;
    // One second gives back the single check that the registration below needs. registerUser
    // itself expects status 200, so a name already taken would fail there.
    server.advanceSeconds(1);
    server.registerUser("second", "password-2"); // the throttled attempt had created nothing
}

TEST(Sessions, SigningOutEndsOnlyThatTicket) {
    TestServer server;
    Player first = server.signIn("device");
    Player second = server.signIn("device"); // the same account, a second session
    ASSERT_EQ(first.playFabId, second.playFabId);
    // post puts /Client/ in front of the name, and sign-out is not served under that path. The
    // ticket survives this call, since it is used to sign out below.
    auto out = server.post("SignOut", json::object(), first.ticket);
    EXPECT_EQ(out.status, 404) << "SignOut is not a PlayFab call";
    // Builds the request by hand because post cannot reach a path outside /Client/. The length 2
    // is that of the body {}, and Connection: close makes the server end the connection, so
    // reading stops without waiting for silence.
    auto reply = [&](const std::string& path, const std::string& ticket) {
        std::string bytes =
            "POST " + path + " HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: 2\r\n";
        if (!ticket.empty())
            bytes += "X-Authorization: " + ticket + "\r\n";
        return parseRawReply(server.raw(bytes + "Connection: close\r\n\r\n{}"));
    };
    auto signedOut = reply("/Local/SignOut", first.ticket);
    EXPECT_EQ(signedOut.status, 200) << signedOut.raw;
    EXPECT_TRUE(signedOut.body["data"].is_object());
    // The ended ticket is answered just like an unknown one, while the second session of the same
    // account goes on working.
    auto after = server.post("GetUserData", json::object(), first.ticket);
    EXPECT_TRUE(isErrorEnvelope(after.body, 401, "InvalidSessionTicket")) << after.raw;
    EXPECT_EQ(server.post("GetUserData", json::object(), second.ticket).status, 200);
    // Signing out needs a ticket too.
    EXPECT_EQ(reply("/Local/SignOut", "").status, 401);
}

TEST(Sessions, ANewPasswordEndsEverySessionOfTheAccount) {
    TestServer server;
    Player a = server.registerUser("changer", "old-password");
    Player b = server.registerUser("keeper", "old-password");
    // A second connection to the database file the running server uses, so the change is made
    // behind the service and must still take effect on its next call.
    services::Database db(server.databasePath(), services::Durability::Normal);
    std::string error;
    // A password that is too short and an account that does not exist are both refused.
    EXPECT_FALSE(services::setPassword(db, services::kMinPbkdf2Iterations, "changer", "short", error));
    EXPECT_FALSE(services::setPassword(db, services::kMinPbkdf2Iterations, "nobody", "new-password", error));
    // The account is named by its e-mail address here, the one registerUser derived from the user
    // name.
    ASSERT_TRUE(services::setPassword(db, services::kMinPbkdf2Iterations, "changer@example.com",
                                      "new-password", error))
        << error;
    // The ticket was issued before the change and has not expired, so only the new password can
    // have ended it.
    EXPECT_TRUE(isErrorEnvelope(server.post("GetUserData", json::object(), a.ticket).body, 401,
                                "InvalidSessionTicket"));
    // The other account had the same old password and keeps its session, so sessions end by
    // account.
    EXPECT_EQ(server.post("GetUserData", json::object(), b.ticket).status, 200);
    auto login = [&](const std::string& password) {
        return server
            .post("LoginWithPlayFab",
                  {{"TitleId", kTitleId}, {"Username", "changer"}, {"Password", password}})
            .status;
    };
    EXPECT_EQ(login("old-password"), 401);
    EXPECT_EQ(login("new-password"), 200);
}

} // namespace
} // namespace zb::test
