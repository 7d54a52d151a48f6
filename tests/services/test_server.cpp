/*
 * Runs a PlayFabService inside the test process, on a scratch database and a clock that tests move
 * by hand, and talks to it over loopback HTTP. The constructor opens and starts the service, and
 * the destructor ends it before deleting the folder. Most requests go through post, on which
 * signIn and registerUser build, while raw carries hand-made bytes whose answer parseRawReply can
 * take apart. The service reads the same atomic clock that advanceSeconds moves, so time stands
 * still between calls. snapshot goes around the service and reads the database file directly.
 */
#include "test_server.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <random>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zb::test {

// The process id and a random number keep test programs that run side by side out of each other's
// folders. The folder is left to the caller to delete.
std::string scratchDirectory(const std::string& tag) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("zembro-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The members are initialised in the order the class declares them: dbPath_ needs dir_, and now_
// is a reference into the object clock_ owns. The clock counts milliseconds.
TestServer::TestServer(services::ServerSettings settings)
    : dir_(scratchDirectory("server")), dbPath_(dir_ + "/backend.db"),
      clock_(std::make_shared<std::atomic<std::int64_t>>(1700000000000)), now_(*clock_) {
    settings.databasePath = dbPath_;
    if (settings.titleId.empty())
        settings.titleId = kTitleId;
    // A test that asks for exactly 600000 iterations gets the minimum as well, since it cannot be
    // told from the default.
    if (settings.pbkdf2Iterations == 600000)
        settings.pbkdf2Iterations = services::kMinPbkdf2Iterations; // the default costs 0.25 s a hash
    // Port 0 lets the system pick a free port, so servers can run at the same time; start returns
    // the port used.
    settings.port = 0;
    std::string error;
    // The callback holds its own share of the clock and not a pointer to this object, so the clock
    // lives as long as the service can call it.
    auto clock = clock_;
    service_ = services::PlayFabService::open(settings, error, [clock] { return clock->load(); });
    // A constructor cannot use the fatal ASSERT macros, so a failed open is recorded as a failure
    // and port_ stays -1.
    if (!service_)
        ADD_FAILURE() << error;
    else
        port_ = service_->start();
}

TestServer::~TestServer() {
    // The service has to go first, so that the database is no longer in use by it when its folder
    // is deleted.
    service_.reset();
    // With an error code remove_all reports a failed deletion there and does not throw out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

Reply TestServer::post(const std::string& call, const nlohmann::json& body, const std::string& ticket,
                       const std::multimap<std::string, std::string>& headers) {
    httplib::Client client("127.0.0.1", port_);
    httplib::Headers h(headers.begin(), headers.end());
    if (!ticket.empty())
        h.emplace("X-Authorization", ticket);
    auto res = client.Post(("/Client/" + call).c_str(), h, body.dump(), "application/json");
    Reply reply;
    // Without any HTTP answer the reply keeps status 0, which no expected status matches.
    if (!res)
        return reply;
    reply.status = res->status;
    reply.raw = res->body;
    reply.retryAfter = res->get_header_value("Retry-After");
    // With exceptions turned off, a body that is not JSON comes back as a discarded value, which
    // is then replaced by null.
    reply.body = nlohmann::json::parse(res->body, nullptr, false);
    if (reply.body.is_discarded())
        reply.body = nullptr;
    return reply;
}

// The account is created on first use, so calling this again with the same id gives a second
// ticket for the same account.
Player TestServer::signIn(const std::string& customId) {
    auto r =
        post("LoginWithCustomID", {{"TitleId", kTitleId}, {"CustomId", customId}, {"CreateAccount", true}});
    EXPECT_EQ(r.status, 200) << r.raw;
    if (r.status != 200)
        return {};
    return {r.body["data"]["PlayFabId"], r.body["data"]["SessionTicket"]};
}

std::string postBytes(const std::string& call, const std::string& body, const std::string& ticket,
                      const std::string& extraHeaders) {
    std::string out = "POST /Client/" + call +
                      " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
                      "Content-Length: " + std::to_string(body.size()) + "\r\n";
    if (!ticket.empty())
        out += "X-Authorization: " + ticket + "\r\n";
    // The blank line that ends the headers is added here, so each extra header must bring its own
    // line ending.
    return out + extraHeaders + "\r\n" + body;
}

Player TestServer::registerUser(const std::string& name, const std::string& password) {
    auto r = post("RegisterPlayFabUser", {{"TitleId", kTitleId},
                                          {"Username", name},
                                          {"Email", name + "@example.com"},
                                          {"Password", password}});
    EXPECT_EQ(r.status, 200) << r.raw;
    if (r.status != 200)
        return {};
    return {r.body["data"]["PlayFabId"], r.body["data"]["SessionTicket"]};
}

std::string TestServer::raw(const std::string& bytes) {
    int fd = connectTo(port_);
    if (fd < 0)
        return {};
    // The server may stop reading early and close; what it answered is still read below.
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // One send may take only part of the bytes, hence the loop. Without MSG_NOSIGNAL, writing
        // to a connection the server has closed would end the whole test program with SIGPIPE.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += std::size_t(n);
    }
    std::string out = readUntilClosed(fd);
    ::close(fd);
    return out;
}

std::map<std::string, std::int64_t> TestServer::snapshot() const {
    std::map<std::string, std::int64_t> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return out;
    }
    // Each query returns one row with its key and a number. The two sums notice changes that row
    // counts miss: a value overwritten in place adds no row, but it moves data_version or
    // statistic_sum.
    for (const char* query :
         {"SELECT 'accounts', COUNT(*) FROM accounts", "SELECT 'linked_ids', COUNT(*) FROM linked_ids",
          "SELECT 'sessions', COUNT(*) FROM sessions", "SELECT 'user_data', COUNT(*) FROM user_data",
          "SELECT 'statistics', COUNT(*) FROM statistics",
          "SELECT 'data_version', COALESCE(SUM(data_version), 0) FROM accounts",
          "SELECT 'statistic_sum', COALESCE(SUM(value), 0) FROM statistics"}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, query, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

bool isErrorEnvelope(const nlohmann::json& body, int code, const std::string& error) {
    // is_object must come first, because value() throws on anything else, such as the null body of
    // an answer that was not JSON.
    return body.is_object() && body.value("code", 0) == code && body.contains("status") &&
           body.value("error", "") == error && body.contains("errorCode") && body.contains("errorMessage") &&
           !body.contains("data");
}

Reply parseRawReply(const std::string& raw) {
    Reply r;
    r.raw = raw;
    // Without a readable status line the status stays 0 and the body null.
    if (std::sscanf(raw.c_str(), "HTTP/1.1 %d", &r.status) != 1)
        return r;
    auto split = raw.find("\r\n\r\n");
    if (split != std::string::npos) {
        // The body starts four characters after the split, behind the blank line.
        r.body = nlohmann::json::parse(raw.substr(split + 4), nullptr, false);
        if (r.body.is_discarded())
            r.body = nullptr;
    }
    return r;
}

} // namespace zb::test
