// User data: additive writes, removals, permissions and who may read what, limits, DataVersion.
#include "test_server.h"

#include <gtest/gtest.h>

namespace zb::test {
namespace {

using nlohmann::json;

// Reduces an answer to key and value, dropping permissions and times. The map sorts its keys, so
// comparisons do not depend on the order in the answer. The reply is const and must therefore hold
// data and Data.
std::map<std::string, std::string> values(const Reply& reply) {
    std::map<std::string, std::string> out;
    for (const auto& [key, record] : reply.body["data"]["Data"].items())
        out[key] = record["Value"];
    return out;
}

TEST(UserData, WhoReadsWhat) {
    struct Case {
        const char* name;
        std::optional<std::string> permission; // of the write
        bool readByOwner;
        bool visible;
        const char* storedPermission;
    };
    // Each permission is read once by the owner and once by another player. A write that names no
    // permission is stored as Private, so the last two rows behave like the two before them.
    const Case cases[] = {
        {"public, owner", "Public", true, true, "Public"},
        {"public, other player", "Public", false, true, "Public"},
        {"private, owner", "Private", true, true, "Private"},
        {"private, other player", "Private", false, false, "Private"},
        {"default, owner", std::nullopt, true, true, "Private"},
        {"default, other player", std::nullopt, false, false, "Private"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case makes the write the first one of its account, which the
        // DataVersion of 1 below relies on.
        TestServer server;
        Player owner = server.signIn("owner");
        Player other = server.signIn("other");
        json write = {{"Data", {{"Coins", "1500"}}}};
        if (c.permission)
            write["Permission"] = *c.permission;
        ASSERT_EQ(server.post("UpdateUserData", write, owner.ticket).status, 200);
        // Both readers name the owner's id, so the ticket is the only difference between the two
        // requests.
        auto reply = server.post("GetUserData", {{"PlayFabId", owner.playFabId}},
                                 c.readByOwner ? owner.ticket : other.ticket);
        ASSERT_EQ(reply.status, 200) << reply.raw;
        const auto& data = reply.body["data"]["Data"];
        // A private key is left out of the answer for other players. The call itself still
        // succeeds with 200.
        EXPECT_EQ(data.contains("Coins"), c.visible) << reply.raw;
        if (c.visible) {
            EXPECT_EQ(data["Coins"]["Value"], "1500");
            EXPECT_EQ(data["Coins"]["Permission"], c.storedPermission);
            // The final Z marks the time as UTC; the rest of the timestamp is not checked.
            EXPECT_TRUE(data["Coins"]["LastUpdated"].get<std::string>().back() == 'Z');
        }
        // The version counts the owner's writes and is reported even when the key itself is hidden
        // from the reader.
        EXPECT_EQ(reply.body["data"]["DataVersion"], 1);
    }
}

TEST(UserData, WritesMergeAndRemovalsApply) {
    // The steps run in order on one account, so each expected state builds on the one before.
    struct Step {
        json request;
        std::map<std::string, std::string> after; // the owner's whole data afterwards
        int version;
    };
    // A write changes only the keys it names, so the second step leaves Cash and Cues alone. A
    // null value removes a key, as does KeysToRemove, where an absent key is ignored. Spaces
    // around a key are trimmed, so "  Level  " is stored as "Level". Every accepted write raises
    // the version by one, even the last, which changes no key.
    const Step steps[] = {
        {{{"Data", {{"Coins", "10"}, {"Cash", "5"}, {"Cues", "'1'"}}}},
         {{"Cash", "5"}, {"Coins", "10"}, {"Cues", "'1'"}},
         1},
        {{{"Data", {{"Coins", "20"}}}}, {{"Cash", "5"}, {"Coins", "20"}, {"Cues", "'1'"}}, 2},
        {{{"Data", {{"Cash", nullptr}}}}, {{"Coins", "20"}, {"Cues", "'1'"}}, 3},
        {{{"KeysToRemove", {"Cues", "Absent"}}}, {{"Coins", "20"}}, 4},
        {{{"Data", {{"  Level  ", "1.84"}}}}, {{"Coins", "20"}, {"Level", "1.84"}}, 5},
        {{{"Data", json::object()}}, {{"Coins", "20"}, {"Level", "1.84"}}, 6},
    };
    TestServer server;
    Player p = server.signIn("owner");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.request.dump());
        auto write = server.post("UpdateUserData", step.request, p.ticket);
        // Fatal, because every later step would fail after a lost write.
        ASSERT_EQ(write.status, 200) << write.raw;
        EXPECT_EQ(write.body["data"]["DataVersion"], step.version);
        auto read = server.post("GetUserData", json::object(), p.ticket);
        EXPECT_EQ(values(read), step.after);
        EXPECT_EQ(read.body["data"]["DataVersion"], step.version);
    }
}

TEST(UserData, RewritingWithoutPermissionMakesAKeyPrivateAgain) {
    TestServer server;
    Player owner = server.signIn("owner");
    Player other = server.signIn("other");
    server.post("UpdateUserData", {{"Data", {{"Cues", "'1'"}}}, {"Permission", "Public"}}, owner.ticket);
    // This write names no permission, so the key takes the default Private and does not keep the
    // Public it had.
    server.post("UpdateUserData", {{"Data", {{"Cues", "'1';'3'"}}}}, owner.ticket);
    auto seen = server.post("GetUserData", {{"PlayFabId", owner.playFabId}}, other.ticket);
    // The read still succeeds, and the other player gets an empty Data object.
    EXPECT_TRUE(seen.body["data"]["Data"].empty()) << seen.raw;
}

TEST(UserData, KeysFilterAndChangeVersion) {
    TestServer server;
    Player p = server.signIn("owner");
    // Both keys arrive in one write, so the version is 1, not 2; the version checks below depend
    // on that.
    server.post("UpdateUserData", {{"Data", {{"Coins", "1"}, {"Cash", "2"}}}}, p.ticket);
    auto filtered = server.post("GetUserData", {{"Keys", {"Coins", "Missing"}}}, p.ticket);
    EXPECT_EQ(values(filtered), (std::map<std::string, std::string>{{"Coins", "1"}}));
    // The caller already knows version 1, the current one, so Data comes back empty although two
    // keys are stored.
    auto unchanged = server.post("GetUserData", {{"IfChangedFromDataVersion", 1}}, p.ticket);
    EXPECT_TRUE(unchanged.body["data"]["Data"].empty());
    // Version 0 is older than the stored one, so the full data is returned.
    auto changed = server.post("GetUserData", {{"IfChangedFromDataVersion", 0}}, p.ticket);
    EXPECT_EQ(changed.body["data"]["Data"].size(), 2u);
    // An empty id counts as none given, and the caller reads its own data.
    auto emptyId = server.post("GetUserData", {{"PlayFabId", ""}}, p.ticket);
    EXPECT_EQ(values(emptyId).size(), 2u);
    // An id that belongs to no account is an error, unlike a missing key, which is just left out.
    auto unknown = server.post("GetUserData", {{"PlayFabId", "FFFFFFFFFFFFFFFF"}}, p.ticket);
    EXPECT_TRUE(isErrorEnvelope(unknown.body, 400, "AccountNotFound"));
}

TEST(UserData, RefusedWritesChangeNothing) {
    TestServer server;
    Player p = server.signIn("owner");
    server.post("UpdateUserData", {{"Data", {{"Coins", "7"}}}}, p.ticket);
    json eleven = json::object();
    for (int i = 0; i < 11; ++i)
        eleven["K" + std::to_string(i)] = "v";
    // Nine keys go in here despite the name. Together with the two removals in the table they make
    // eleven changes in one request.
    json ten = json::object();
    for (int i = 0; i < 9; ++i)
        ten["K" + std::to_string(i)] = "v";
    struct Case {
        const char* name;
        json request;
        const char* error;
    };
    // Writes and removals count together towards the key limit. Keys are trimmed before they are
    // checked, so a key of three spaces is empty, and "Coins" and " Coins" clash. A key both
    // written and removed is refused, since the request would contradict itself. Values must be
    // text, so the number 1 is refused while "1" is accepted elsewhere.
    const Case cases[] = {
        {"eleven keys", {{"Data", eleven}}, "TooManyKeys"},
        {"nine written and two removed", {{"Data", ten}, {"KeysToRemove", {"A", "B"}}}, "TooManyKeys"},
        {"key too long", {{"Data", {{std::string(101, 'k'), "v"}}}}, "KeyLengthExceeded"},
        {"value too long", {{"Data", {{"Coins", std::string(300001, '1')}}}}, "DataLengthExceeded"},
        {"key starting with !", {{"Data", {{"!Coins", "1"}}}}, "InvalidParams"},
        {"empty key", {{"Data", {{"   ", "1"}}}}, "InvalidParams"},
        {"written and removed", {{"Data", {{"Coins", "1"}}}, {"KeysToRemove", {"Coins"}}}, "InvalidParams"},
        {"two keys that trim alike", {{"Data", {{"Coins", "1"}, {" Coins", "2"}}}}, "InvalidParams"},
        {"unknown permission", {{"Data", {{"Coins", "1"}}}, {"Permission", "Friends"}}, "InvalidParams"},
        {"number value", {{"Data", {{"Coins", 1}}}}, "InvalidParams"},
    };
    // Taken after the accepted write of 7, so its data_version sum would show any refused request
    // that still counted as a write.
    auto before = server.snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = server.post("UpdateUserData", c.request, p.ticket);
        // The answer is cut to 200 characters to keep a failure message short.
        EXPECT_EQ(reply.status, 400) << reply.raw.substr(0, 200);
        EXPECT_TRUE(isErrorEnvelope(reply.body, 400, c.error)) << reply.raw.substr(0, 200);
    }
    EXPECT_EQ(server.snapshot(), before);
    // The snapshot holds no user data values, so the stored text is read back as well.
    EXPECT_EQ(values(server.post("GetUserData", json::object(), p.ticket)),
              (std::map<std::string, std::string>{{"Coins", "7"}}));
}

// The accepted risk of client-written balances, pinned: a player may store any text as its own coins,
// and no player can write another's data.
TEST(UserData, APlayerWritesOnlyItsOwnData) {
    TestServer server;
    Player owner = server.signIn("owner");
    Player other = server.signIn("other");
    // The data is public so that the other player can read it back below and see that it is
    // unchanged.
    server.post("UpdateUserData", {{"Data", {{"Coins", "2147483647"}}}, {"Permission", "Public"}},
                owner.ticket);
    // A PlayFabId in the body of a write is ignored: the ticket decides whose data changes.
    server.post("UpdateUserData", {{"PlayFabId", owner.playFabId}, {"Data", {{"Coins", "0"}}}}, other.ticket);
    auto seen = server.post("GetUserData", {{"PlayFabId", owner.playFabId}}, other.ticket);
    EXPECT_EQ(values(seen), (std::map<std::string, std::string>{{"Coins", "2147483647"}}));
    // The write was accepted, but it landed in the data of the player whose ticket was sent.
    EXPECT_EQ(values(server.post("GetUserData", json::object(), other.ticket)),
              (std::map<std::string, std::string>{{"Coins", "0"}}));
}

} // namespace
} // namespace zb::test
