// The launcher runs the real zembro-server and the real client talks to it.
#include "platform/net/local_server.h"
#include "platform/net/playfab_client.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace zb {
namespace {

// The process id in the name keeps test runs at the same time from sharing a database.
std::string scratch() {
    auto dir = std::filesystem::temp_directory_path() / ("zembro-launcher-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST(LocalServer, StartsServesAndStops) {
    std::string dir = scratch();
    LocalServer server;
    std::string error;
    // Port 0 leaves the choice to the system, so no fixed port has to be free; the port in use is
    // read from the server afterwards.
    LocalServerOptions options{ZEMBRO_SERVER_PATH, dir + "/backend.db", "TITLE1", 0, 100000, {}, 15};
    ASSERT_TRUE(server.start(options, error)) << error;
    EXPECT_GT(server.port(), 0);
    EXPECT_TRUE(server.running());
    EXPECT_EQ(server.baseAddress(), "http://127.0.0.1:" + std::to_string(server.port()));

    WebClient web;
    playfab::PlayFabClient client(web, {"TITLE1", server.baseAddress()});
    bool done = false;
    // An error is recorded as a failure but does not set done, so the loop below then runs to its
    // limit.
    client.LoginWithCustomID(
        {"launcher-test", true}, [&](const playfab::LoginResult& r) { done = !r.SessionTicket.empty(); },
        [&](const playfab::PlayFabError& e) { ADD_FAILURE() << e.ErrorMessage; });
    // The reply arrives only while the client is polled, and the limit keeps a silent server from
    // hanging the test.
    for (int i = 0; i < 5000 && !done; ++i)
        web.poll(2);
    EXPECT_TRUE(done);

    // Taken before the stop, while the process it names is still running.
    pid_t pid = server.pid();
    server.stop();
    EXPECT_TRUE(server.exitedCleanly());
    EXPECT_FALSE(server.running());
    // Signal 0 sends nothing and only asks whether the process exists; a zombie would still count
    // as existing.
    EXPECT_NE(::kill(pid, 0), 0); // reaped, not left as a zombie
    EXPECT_TRUE(std::filesystem::exists(dir + "/backend.db"));
    std::filesystem::remove_all(dir);
}

TEST(LocalServer, ReportsAServerThatCannotStart) {
    std::string error;
    LocalServer missing;
    // The path names no program, so the start must return false and explain itself in the error
    // text.
    EXPECT_FALSE(missing.start({"/nonexistent/zembro-server", "/tmp/x.db", "T", 0, 0, {}, 5}, error));
    EXPECT_FALSE(error.empty());

    LocalServer badDatabase; // a database under a file cannot be created, so the server exits at once
    // Cleared so that the message from the first server cannot be taken for this one's.
    error.clear();
    EXPECT_FALSE(
        badDatabase.start({ZEMBRO_SERVER_PATH, "/proc/version/backend.db", "T", 0, 0, {}, 5}, error));
    EXPECT_EQ(error, "the local server ended at start-up");
    EXPECT_FALSE(badDatabase.running());
}

} // namespace
} // namespace zb
