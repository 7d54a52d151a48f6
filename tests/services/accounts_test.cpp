// Sign-in, registration and account information on the local server.
#include "test_server.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>

namespace zb::test {
namespace {

using nlohmann::json;

// Exercises sign-in, registration, account lookup, display names and recovery by posting JSON to a
// local test server and checking the status, the body and, in places, the database file. Calls
// made before sign-in have the title id added by titled(), which works on its own copy of the
// body; calls made afterwards pass the session ticket from an earlier reply instead. Most tests
// walk a table of cases against one server, so accounts made by earlier rows are still there for
// later ones, and the order of rows or the uniqueness of names can matter. Refusals are checked
// through the error envelope, which carries a status and an error name.
json titled(json body) {
    body["TitleId"] = kTitleId;
    return body;
}

TEST(DeviceLogin, CreatesOrFindsTheLinkedAccount) {
    struct Kind {
        const char* call;
        const char* member;
    };
    // The three calls differ in the name of the member that carries the id; the rules below are
    // the same for them.
    const Kind kinds[] = {{"LoginWithCustomID", "CustomId"},
                          {"LoginWithAndroidDeviceID", "AndroidDeviceId"},
                          {"LoginWithIOSDeviceID", "DeviceId"}};
    struct Case {
        const char* name;
        bool existing;
        // Three states: true, false and not sent at all, which the server must treat like false.
        std::optional<bool> createAccount;
        int status;
        bool newlyCreated;
    };
    // CreateAccount matters just for an unknown id: a known one signs in even when it is false.
    const Case cases[] = {
        {"new id, CreateAccount true", false, true, 200, true},
        {"new id, CreateAccount false", false, false, 400, false},
        {"new id, CreateAccount absent", false, std::nullopt, 400, false},
        {"known id, CreateAccount true", true, true, 200, false},
        {"known id, CreateAccount false", true, false, 200, false},
    };
    TestServer server;
    int n = 0;
    for (const auto& kind : kinds)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.call) + ": " + c.name);
            // A new id for each of the 3 x 5 = 15 runs, so an account made by one run cannot make
            // the id of another known.
            std::string id = "device-" + std::to_string(++n);
            std::string firstId;
            // The account is first made through the same call, because an id counts as known only
            // within its own kind.
            if (c.existing) {
                auto first = server.post(kind.call, titled({{kind.member, id}, {"CreateAccount", true}}));
                ASSERT_EQ(first.status, 200) << first.raw;
                firstId = first.body["data"]["PlayFabId"];
            }
            json body = titled({{kind.member, id}});
            if (c.createAccount)
                body["CreateAccount"] = *c.createAccount;
            auto reply = server.post(kind.call, body);
            EXPECT_EQ(reply.status, c.status) << reply.raw;
            if (c.status != 200) {
                EXPECT_TRUE(isErrorEnvelope(reply.body, 400, "AccountNotFound")) << reply.raw;
                // A refusal has no account data to check.
                continue;
            }
            const auto& data = reply.body["data"];
            EXPECT_EQ(data["NewlyCreated"], c.newlyCreated);
            EXPECT_EQ(data["PlayFabId"].get<std::string>().size(), 16u);
            EXPECT_FALSE(data["SessionTicket"].get<std::string>().empty());
            if (c.existing) {
                EXPECT_EQ(data["PlayFabId"], firstId);
                // The time of the last login is reported for a returning account and left out for
                // one just made.
                EXPECT_TRUE(data.contains("LastLoginTime"));
            } else {
                EXPECT_FALSE(data.contains("LastLoginTime"));
            }
        }
}

TEST(DeviceLogin, TheSameIdOfAnotherKindIsAnotherAccount) {
    TestServer server;
    auto custom = server.post("LoginWithCustomID", titled({{"CustomId", "same"}, {"CreateAccount", true}}));
    auto android = server.post("LoginWithAndroidDeviceID",
                               titled({{"AndroidDeviceId", "same"}, {"CreateAccount", true}}));
    EXPECT_NE(custom.body["data"]["PlayFabId"], android.body["data"]["PlayFabId"]);
}

TEST(Registration, FieldLimitsAtTheirBoundaries) {
    struct Case {
        std::string username, password, displayName;
        int status;
        const char* error;
    };
    // The rows sit on both sides of each limit: user names of 3 to 20 characters, passwords of 6
    // to 100 and display names of 3 to 25. A row breaks one rule at a time, except the last, which
    // shows that several bad fields are merged under InvalidParams.
    const Case cases[] = {
        {"ab", "secret1", "", 400, "InvalidUsername"},
        {"abc", "secret1", "", 200, ""},
        {std::string(20, 'u'), "secret1", "", 200, ""},
        {std::string(21, 'u'), "secret1", "", 400, "InvalidUsername"},
        {"with space", "secret1", "", 400, "InvalidUsername"},
        {"pw5user", "12345", "", 400, "InvalidPassword"},
        {"pw6user", "123456", "", 200, ""},
        {"pw100user", std::string(100, 'p'), "", 200, ""},
        {"pw101user", std::string(101, 'p'), "", 400, "InvalidPassword"},
        {"dn2user", "secret1", "ab", 400, "InvalidParams"},
        {"dn3user", "secret1", "abc", 200, ""},
        {"dn25user", "secret1", std::string(25, 'd'), 200, ""},
        {"dn26user", "secret1", std::string(26, 'd'), 400, "InvalidParams"},
        {"x", "x", "", 400, "InvalidParams"}, // several fields: one InvalidParams with details
    };
    TestServer server;
    int n = 0;
    for (const auto& c : cases) {
        // Shows the length of the password, the part that matters in the long rows.
        SCOPED_TRACE(c.username + " / " + std::to_string(c.password.size()) + " / " + c.displayName);
        json body = titled({{"Username", c.username},
                            {"Email", "user" + std::to_string(++n) + "@example.com"},
                            {"Password", c.password}});
        // An empty name means the member is not sent, so the optional field is tested as absent
        // and not as too short.
        if (!c.displayName.empty())
            body["DisplayName"] = c.displayName;
        auto reply = server.post("RegisterPlayFabUser", body);
        EXPECT_EQ(reply.status, c.status) << reply.raw;
        if (c.status == 200) {
            EXPECT_FALSE(reply.body["data"]["SessionTicket"].get<std::string>().empty());
        } else {
            EXPECT_TRUE(isErrorEnvelope(reply.body, 400, c.error)) << reply.raw;
            EXPECT_FALSE(reply.body["errorDetails"].empty()) << reply.raw;
        }
    }
    // Details are keyed by field, each holding a list of messages, so a form can show all its
    // problems after one request.
    auto several =
        server.post("RegisterPlayFabUser", titled({{"Username", "x"}, {"Email", "x"}, {"Password", "x"}}));
    EXPECT_TRUE(several.body["errorDetails"].contains("Email"));
    EXPECT_EQ(several.body["errorDetails"]["Email"][0], "Email address is not valid.");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the rest of the message free.
    EXPECT_EQ(
        several.body["errorDetails"]["Password"][0].get<std::string>().rfind("Password must be between", 0),
        0u);
}

TEST(Registration, NamesAndAddressesAreUniqueIgnoringCase) {
    TestServer server;
    auto first = server.post("RegisterPlayFabUser", titled({{"Username", "MyUser"},
                                                            {"Email", "me@example.com"},
                                                            {"Password", "secret1"},
                                                            {"DisplayName", "Shark"}}));
    ASSERT_EQ(first.status, 200) << first.raw;
    // The user name comes back in lower case, whatever case it was registered in.
    EXPECT_EQ(first.body["data"]["Username"], "myuser");
    // Compared again at the end: a refused registration must leave nothing behind.
    auto before = server.snapshot();
    struct Case {
        json body;
        const char* error;
    };
    // Each row clashes in one field alone. The last two share the name "another", and the last
    // would fail with UsernameNotAvailable if the row before it had stored anything.
    const Case cases[] = {
        {{{"Username", "MYUSER"}, {"Email", "other@example.com"}, {"Password", "secret1"}},
         "UsernameNotAvailable"},
        {{{"Username", "another"}, {"Email", "ME@example.com"}, {"Password", "secret1"}},
         "EmailAddressNotAvailable"},
        {{{"Username", "another"},
          {"Email", "other@example.com"},
          {"Password", "secret1"},
          {"DisplayName", "SHARK"}},
         "NameNotAvailable"},
    };
    for (const auto& c : cases) {
        auto reply = server.post("RegisterPlayFabUser", titled(c.body));
        EXPECT_TRUE(isErrorEnvelope(reply.body, 400, c.error)) << reply.raw;
    }
    EXPECT_EQ(server.snapshot(), before);
}

TEST(PasswordLogin, UnknownAccountAndWrongPasswordGetTheSameAnswer) {
    TestServer server;
    ASSERT_EQ(server
                  .post("RegisterPlayFabUser",
                        titled({{"Username", "player"}, {"Email", "p@example.com"}, {"Password", "secret1"}}))
                  .status,
              200);
    struct Case {
        const char* call;
        json body;
        int status;
        const char* error;
    };
    // A wrong password and an unknown account give the same status and error within each call, so
    // a reply does not tell whether the account exists. A missing password is a malformed request
    // instead: 400, not 401.
    const Case cases[] = {
        {"LoginWithPlayFab", {{"Username", "player"}, {"Password", "secret1"}}, 200, ""},
        {"LoginWithPlayFab", {{"Username", "PLAYER"}, {"Password", "secret1"}}, 200, ""},
        {"LoginWithPlayFab",
         {{"Username", "player"}, {"Password", "secret2"}},
         401,
         "InvalidUsernameOrPassword"},
        {"LoginWithPlayFab",
         {{"Username", "nobody"}, {"Password", "secret1"}},
         401,
         "InvalidUsernameOrPassword"},
        {"LoginWithEmailAddress", {{"Email", "p@example.com"}, {"Password", "secret1"}}, 200, ""},
        {"LoginWithEmailAddress",
         {{"Email", "p@example.com"}, {"Password", "nope123"}},
         401,
         "InvalidEmailOrPassword"},
        {"LoginWithEmailAddress",
         {{"Email", "q@example.com"}, {"Password", "secret1"}},
         401,
         "InvalidEmailOrPassword"},
        {"LoginWithPlayFab", {{"Username", "player"}}, 400, "InvalidParams"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.dump());
        auto reply = server.post(c.call, titled(c.body));
        EXPECT_EQ(reply.status, c.status) << reply.raw;
        if (c.status == 200) {
            // Signing in with a password finds an account and does not make one.
            EXPECT_EQ(reply.body["data"]["NewlyCreated"], false);
        } else {
            EXPECT_TRUE(isErrorEnvelope(reply.body, c.status, c.error)) << reply.raw;
        }
    }
}

TEST(PasswordLogin, TheFileHoldsSaltedHashesAndNoTickets) {
    services::ServerSettings settings;
    // An unusual count, so that finding it in the stored hash proves the setting is used.
    settings.pbkdf2Iterations = 123456;
    TestServer server(settings);
    std::string password = "correct horse battery";
    std::string ticket;
    // Both accounts share one password so that their hashes can be compared; the ticket kept for
    // the search below is that of the last one.
    for (const char* name : {"alpha", "bravo"}) {
        auto reply = server.post("RegisterPlayFabUser", titled({{"Username", name},
                                                                {"Email", std::string(name) + "@example.com"},
                                                                {"Password", password}}));
        ASSERT_EQ(reply.status, 200);
        ticket = reply.body["data"]["SessionTicket"];
    }
    sqlite3* db = nullptr;
    // Opened read-only because the server is still running on the same file.
    ASSERT_EQ(sqlite3_open_v2(server.databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT password_hash FROM accounts ORDER BY username", -1, &st, nullptr);
    std::vector<std::string> hashes;
    while (sqlite3_step(st) == SQLITE_ROW)
        hashes.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Both entries are indexed below, so a wrong count must stop the test here.
    ASSERT_EQ(hashes.size(), 2u);
    for (const auto& h : hashes) {
        EXPECT_EQ(h.rfind("pbkdf2_sha256$123456$", 0), 0u) << h;
        // In hex the 16-byte salt takes 32 characters and the 32-byte hash 64, with one separator:
        // 21 + 32 + 1 + 64 = 118 in all.
        EXPECT_EQ(h.size(), std::string("pbkdf2_sha256$123456$").size() + 32 + 1 + 64)
            << h; // 16-byte salt, 32-byte hash
    }
    EXPECT_NE(hashes[0], hashes[1]); // same password, different salts

    // Neither the password nor a ticket appears anywhere in the database files.
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream in(server.databasePath() + suffix, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str().find(password), std::string::npos) << suffix;
        // The first 17 characters are left out of the search, so what must be absent is the rest
        // of the ticket.
        EXPECT_EQ(bytes.str().find(ticket.substr(17)), std::string::npos) << suffix;
    }
}

TEST(AccountInfo, AnotherPlayerSeesNoPrivateDetails) {
    TestServer server;
    auto reg = server.post("RegisterPlayFabUser", titled({{"Username", "owner"},
                                                          {"Email", "owner@example.com"},
                                                          {"Password", "secret1"},
                                                          {"DisplayName", "Owner"}}));
    std::string ownerTicket = reg.body["data"]["SessionTicket"];
    std::string ownerId = reg.body["data"]["PlayFabId"];
    // A second account, signed in by device, gives the view of a stranger.
    Player other = server.signIn("other-device");

    auto self = server.post("GetAccountInfo", {{"PlayFabId", ownerId}}, ownerTicket);
    ASSERT_EQ(self.status, 200) << self.raw;
    // Looking up one's own id returns the private part as well.
    EXPECT_EQ(self.body["data"]["AccountInfo"]["PrivateInfo"]["Email"], "owner@example.com");
    EXPECT_EQ(self.body["data"]["AccountInfo"]["TitleInfo"]["DisplayName"], "Owner");

    // Four ways to find the same account, two of them in a different case from the one registered.
    // Even a caller who already knows the address and searches by it does not get the private part
    // back.
    for (const json& lookup : {json{{"PlayFabId", ownerId}}, json{{"Username", "OWNER"}},
                               json{{"Email", "owner@example.com"}}, json{{"TitleDisplayName", "owner"}}}) {
        auto seen = server.post("GetAccountInfo", lookup, other.ticket);
        ASSERT_EQ(seen.status, 200) << seen.raw;
        const auto& info = seen.body["data"]["AccountInfo"];
        EXPECT_EQ(info["PlayFabId"], ownerId);
        EXPECT_EQ(info["TitleInfo"]["DisplayName"], "Owner");
        EXPECT_FALSE(info.contains("PrivateInfo"));
    }
    // With no lookup member the server answers for the owner of the ticket.
    auto mine = server.post("GetAccountInfo", json::object(), other.ticket);
    EXPECT_EQ(mine.body["data"]["AccountInfo"]["CustomIdInfo"]["CustomId"], "other-device");
    // A display name never set is absent, not empty.
    EXPECT_FALSE(mine.body["data"]["AccountInfo"]["TitleInfo"].contains("DisplayName"));
    // The same rule the other way round: a device id is shown to its own account but not to
    // another player.
    auto deviceOfOther = server.post("GetAccountInfo", {{"PlayFabId", other.playFabId}}, ownerTicket);
    EXPECT_FALSE(deviceOfOther.body["data"]["AccountInfo"].contains("CustomIdInfo"));
    // Well formed, but no account has it, so the answer is AccountNotFound.
    auto unknown = server.post("GetAccountInfo", {{"PlayFabId", "0000000000000000"}}, ownerTicket);
    EXPECT_TRUE(isErrorEnvelope(unknown.body, 400, "AccountNotFound")) << unknown.raw;
}

TEST(DisplayName, UniqueIgnoringCaseAndLimited) {
    TestServer server;
    Player a = server.signIn("a");
    Player b = server.signIn("b");
    struct Case {
        Player* who;
        std::string name;
        int status;
        const char* error;
    };
    // The order counts: the first two rows give the name to one player, and just then does the
    // third clash for the other. The second shows that a player's own name is no obstacle to
    // changing its case.
    const Case cases[] = {
        {&a, "Shark", 200, ""},
        {&a, "shark", 200, ""}, // one's own name in another case
        {&b, "SHARK", 400, "NameNotAvailable"},
        {&b, "ab", 400, "InvalidParams"},
        {&b, std::string(26, 'x'), 400, "InvalidParams"},
        {&b, "Whale", 200, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = server.post("UpdateUserTitleDisplayName", {{"DisplayName", c.name}}, c.who->ticket);
        EXPECT_EQ(reply.status, c.status) << reply.raw;
        if (c.status == 200) {
            // The name comes back as typed: case is ignored when comparing names, not when storing
            // them.
            EXPECT_EQ(reply.body["data"]["DisplayName"], c.name);
        } else {
            EXPECT_TRUE(isErrorEnvelope(reply.body, 400, c.error)) << reply.raw;
        }
    }
}

TEST(Recovery, KnownAddressesOnly) {
    TestServer server;
    server.post("RegisterPlayFabUser",
                titled({{"Username", "player"}, {"Email", "p@example.com"}, {"Password", "secret1"}}));
    // The address was registered in lower case, so this lookup ignores case too.
    EXPECT_EQ(server.post("SendAccountRecoveryEmail", titled({{"Email", "P@example.com"}})).status, 200);
    EXPECT_TRUE(
        isErrorEnvelope(server.post("SendAccountRecoveryEmail", titled({{"Email", "q@example.com"}})).body,
                        400, "AccountNotFound"));
    // Text that is not an address gets its own error, distinct from that for an address nobody has
    // registered.
    EXPECT_TRUE(isErrorEnvelope(server.post("SendAccountRecoveryEmail", titled({{"Email", "nope"}})).body,
                                400, "InvalidEmailAddress"));
}

} // namespace
} // namespace zb::test
