#pragma once
// An in-process server on a scratch database with a hand-driven clock, and plain HTTP helpers.
#include "services/playfab/playfab_service.h"
#include "tests/services/loopback_socket.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zb::test {

inline constexpr const char* kTitleId = "TEST1";

struct Reply {
    int status = 0;
    nlohmann::json body; // null when the body is not JSON
    std::string raw;
    std::string retryAfter; // the Retry-After header, if any
};

struct Player {
    std::string playFabId;
    std::string ticket;
};

class TestServer {
public:
    explicit TestServer(services::ServerSettings settings = {});
    ~TestServer();

    Reply post(const std::string& call, const nlohmann::json& body, const std::string& ticket = "",
               const std::multimap<std::string, std::string>& headers = {});
    Player signIn(const std::string& customId);
    // Registers user `name` (e-mail name@example.com) with `password` and returns its session.
    Player registerUser(const std::string& name, const std::string& password);
    // Sends raw bytes on a new connection and returns all bytes answered until the server closes it
    // (or a second of silence).
    std::string raw(const std::string& bytes);

    // Row counts of every table plus the sum of DataVersions: equal snapshots mean nothing was written.
    std::map<std::string, std::int64_t> snapshot() const;

    void advanceSeconds(std::int64_t seconds) { now_ += seconds * 1000; }
    int port() const { return port_; }
    const std::string& databasePath() const { return dbPath_; }
    const std::string& directory() const { return dir_; }

private:
    std::string dir_;
    std::string dbPath_;
    std::shared_ptr<std::atomic<std::int64_t>> clock_;
    std::atomic<std::int64_t>& now_;
    std::unique_ptr<services::PlayFabService> service_;
    int port_ = -1;
};

// Bytes of one POST of `body` to /Client/`call`, with the ticket when given.
std::string postBytes(const std::string& call, const std::string& body, const std::string& ticket = "",
                      const std::string& extraHeaders = "");

// A fresh scratch folder under the system's temporary folder.
std::string scratchDirectory(const std::string& tag);
// Envelope shape shared by every answer.
bool isErrorEnvelope(const nlohmann::json& body, int code, const std::string& error);
// "HTTP/1.1 411 Length Required\r\n..." -> 411 and the JSON body.
Reply parseRawReply(const std::string& raw);

} // namespace zb::test
