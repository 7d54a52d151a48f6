// The real server killed with SIGKILL in the middle of a burst of writes loses no acknowledged write,
// applies every multi-key write whole or not at all, and reopens a sound file.
#include "platform/net/local_server.h"
#include "test_server.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <random>
#include <sqlite3.h>
#include <thread>

namespace zb::test {
namespace {

using nlohmann::json;

struct Writer {
    std::string playFabId;
    std::string ticket;
    std::int64_t next = 1;         // the value the next write carries
    std::int64_t acknowledged = 0; // the last value the server confirmed
    std::int64_t version = 0;      // the highest DataVersion it confirmed
    std::int64_t scored = 0;       // the last Highscore the server confirmed
};

// Writes until the server goes away; values only grow, so "kept" means stored >= acknowledged.
void writeUntilRefused(int port, Writer& w) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_connection_timeout(2);
    client.set_read_timeout(2);
    httplib::Headers headers = {{"X-Authorization", w.ticket}};
    for (;;) {
        std::string v = std::to_string(w.next);
        json body = {{"Data", {{"A", v}, {"B", v}, {"C", v}}}};
        auto res = client.Post("/Client/UpdateUserData", headers, body.dump(), "application/json");
        if (!res || res->status != 200)
            return;
        auto reply = json::parse(res->body, nullptr, false);
        w.acknowledged = w.next++;
        w.version = reply["data"]["DataVersion"];
        json stat = {{"Statistics", {{{"StatisticName", "Highscore"}, {"Value", w.acknowledged}}}}};
        if (auto s = client.Post("/Client/UpdatePlayerStatistics", headers, stat.dump(), "application/json");
            !s || s->status != 200)
            return;
        w.scored = w.acknowledged;
    }
}

struct Stored {
    std::map<std::string, std::string> keys;
    std::int64_t version = 0;
    std::int64_t highscore = 0;
};

// Opens the file as the next server start would, checks it, and reads one account back.
bool readBack(const std::string& path, const std::vector<Writer>& writers, std::vector<Stored>& out) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    bool ok = false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        ok = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    out.clear();
    for (const auto& w : writers) {
        Stored s;
        sqlite3_prepare_v2(db, "SELECT key, value FROM user_data WHERE playfab_id = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, w.playFabId.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            s.keys[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "SELECT data_version FROM accounts WHERE playfab_id = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, w.playFabId.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            s.version = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "SELECT value FROM statistics WHERE playfab_id = ?1 AND name = 'Highscore'",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, w.playFabId.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            s.highscore = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        out.push_back(s);
    }
    sqlite3_close(db);
    return ok;
}

TEST(Durability, KillNineDuringWritesLosesNoAcknowledgedWrite) {
    std::string dir = scratchDirectory("crash");
    LocalServerOptions options;
    options.executable = ZEMBRO_SERVER_PATH;
    options.databasePath = dir + "/backend.db";
    options.titleId = kTitleId;
    options.pbkdf2Iterations = 100000;
    options.extraArguments = {"--player-rate", "0"}; // every writer writes flat out
    LocalServer server;
    std::string error;
    ASSERT_TRUE(server.start(options, error)) << error;

    std::vector<Writer> writers(8);
    {
        httplib::Client client("127.0.0.1", server.port());
        for (std::size_t i = 0; i < writers.size(); ++i) {
            json login = {
                {"TitleId", kTitleId}, {"CustomId", "writer-" + std::to_string(i)}, {"CreateAccount", true}};
            auto res = client.Post("/Client/LoginWithCustomID", login.dump(), "application/json");
            ASSERT_TRUE(res && res->status == 200);
            auto data = json::parse(res->body)["data"];
            writers[i].playFabId = data["PlayFabId"];
            writers[i].ticket = data["SessionTicket"];
        }
    }

    std::mt19937 random(20240611);
    std::int64_t acknowledgedTotal = 0;
    const int cycles = 8;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        std::vector<std::thread> threads;
        for (auto& w : writers)
            threads.emplace_back(writeUntilRefused, server.port(), std::ref(w));
        std::this_thread::sleep_for(std::chrono::milliseconds(60 + random() % 240));
        server.kill(); // SIGKILL: no chance to finish or flush anything
        for (auto& t : threads)
            t.join();

        std::vector<Stored> stored;
        ASSERT_TRUE(readBack(options.databasePath, writers, stored)) << "integrity check failed";
        for (std::size_t i = 0; i < writers.size(); ++i) {
            auto& w = writers[i];
            const auto& s = stored[i];
            SCOPED_TRACE("writer " + std::to_string(i));
            ASSERT_EQ(s.keys.size(), w.acknowledged ? 3u : 0u);
            if (!w.acknowledged)
                continue;
            // All three keys of a write land together.
            EXPECT_EQ(s.keys.at("A"), s.keys.at("B"));
            EXPECT_EQ(s.keys.at("A"), s.keys.at("C"));
            std::int64_t value = std::stoll(s.keys.at("A"));
            EXPECT_GE(value, w.acknowledged);
            EXPECT_LE(value, w.next); // at most the one write whose answer was lost
            EXPECT_GE(s.version, w.version);
            // A score whose answer a kill cut off is not sent again, so only confirmed scores count.
            EXPECT_GE(s.highscore, w.scored);
            // A write that landed after its answer was lost is what the client sent; carry on from there.
            w.next = std::max(w.next, value + 1);
        }
        ASSERT_TRUE(server.start(options, error)) << error;
    }
    for (const auto& w : writers)
        acknowledgedTotal += w.acknowledged;
    EXPECT_GT(acknowledgedTotal, 0) << "no write was acknowledged, so nothing was tested";
    server.stop();
    EXPECT_TRUE(server.exitedCleanly());
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace zb::test
