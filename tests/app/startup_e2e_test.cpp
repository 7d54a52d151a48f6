// The real binary from launch to the first menu: with the defaults a new player gets there with no input;
// another build version stops at the update dialog; without the services the network error shows and a
// retry recovers once they are up. What happened is read from the game's report lines.
#include "online/outside_endpoints.h"
#include "online/shifted_address.h"
#include "platform/net/local_server.h"
#include "tests/app/game_process.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A port nothing listens on right now (of the given socket type).
int freePort(int type) {
    // TCP and UDP ports are numbered apart, so the socket is opened with the type the later
    // service will use: SOCK_STREAM for the HTTP port, SOCK_DGRAM for SNTP.
    int fd = ::socket(AF_INET, type, 0);
    // Zeroing the address leaves sin_port at 0, which makes bind take a free port of the kernel's
    // choosing.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // getsockname reads this as the room in the buffer and writes back the length it used, so it
    // must be set before the call.
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(fd);
    // The port is held in network byte order. It was read before the socket closed, and closing
    // lets a service bind the same number later.
    return ntohs(a.sin_port);
}

// Sets environment variables for one test and unsets them when it goes out of scope, also when an
// ASSERT returns early, so that the next test in this process starts without them. A value held
// before is not put back.
class Env {
public:
    void set(const char* name, const std::string& value) {
        ::setenv(name, value.c_str(), 1);
        // Only the pointer is kept, so the name must outlive this object; the callers pass string
        // literals.
        names_.push_back(name);
    }
    ~Env() {
        for (auto* n : names_)
            ::unsetenv(n);
    }

private:
    std::vector<const char*> names_;
};

// Shared by the three startup runs. No scene is named here, so each run begins at the game's own
// first scene.
const std::vector<std::string> kWindow = {"--software", "--seed", "3", "--run-for", "60"};

TEST(StartupEndToEnd, WithTheDefaultsANewPlayerReachesTheMenuWithNoInput) {
    SKIP_WITHOUT_DISPLAY();
    GameRun run = runGame("startup-defaults",
                          "frames 2\n"
                          "screenshot startup-checking.png\n"
                          "scene 2.Menu\n"
                          "wait 1\n"
                          "report\n"
                          "screenshot startup-menu.png\n"
                          "quit\n",
                          kWindow);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(reported(run, 0, "scene"), "\"2.Menu\"") << run.output;
    EXPECT_EQ(reported(run, 0, "coins"), "1000000") << "the new account's starting coins\n" << run.output;
    EXPECT_EQ(reported(run, 0, "cash"), "5") << run.output;
    // Text values are reported inside quotes, so the first three characters are the quote and 0x.
    EXPECT_EQ(reported(run, 0, "player").substr(0, 3), "\"0x") << run.output;
    EXPECT_EQ(reported(run, 0, "dialog"), "\"\"") << run.output;
    for (auto* shot : {"startup-checking.png", "startup-menu.png"})
        EXPECT_TRUE(std::filesystem::exists(run.folder + "/" + shot)) << shot;
}

TEST(StartupEndToEnd, AnotherBuildVersionStopsAtTheUpdateDialog) {
    SKIP_WITHOUT_DISPLAY();
    Env env;
    // Set before runGame launches the binary, because a child process gets its environment at
    // launch.
    env.set("ZEMBRO_BUILD_VERSION", "1.9");
    GameRun run = runGame("startup-update",
                          "dialog 60\n"
                          "wait 0.5\n"
                          "report\n"
                          "screenshot startup-update.png\n"
                          "quit\n",
                          kWindow);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(reported(run, 0, "scene"), "\"0.DeviceStart\"") << run.output;
    EXPECT_EQ(reported(run, 0, "dialog"), "\"Please,Version Update.\"") << run.output;
}

// Two threads meet through a file. The game runs on its own thread and its script halts at
// waitfile; this thread waits for the error in the log, starts the services on the ports chosen
// earlier, then creates the file, after which the script presses OK and goes on to the menu.
TEST(StartupEndToEnd, WithoutTheServicesTheNetworkErrorShowsAndARetryRecovers) {
    SKIP_WITHOUT_DISPLAY();
    // The services the game is pointed at are not running yet.
    int http = freePort(SOCK_STREAM), sntp = freePort(SOCK_DGRAM);
    std::string local = "http://127.0.0.1:" + std::to_string(http);
    // The same keys go to the game through its environment and to the server through
    // outsideServerEnvironment, so both sides agree.
    zb::online::OutsideKeys keys{"e2e-api-key", "ZBE2E", "e2e-secret"};
    Env env;
    env.set("ZEMBRO_PLAYFAB_BASE_ADDRESS", local);
    env.set("ZEMBRO_PLAYFAB_TITLE_ID", "E2E");
    env.set("ZEMBRO_STARTUP_HC_AO", "7");
    // The shift of 7 must equal the ZEMBRO_STARTUP_HC_AO value above; change them together.
    env.set("ZEMBRO_STARTUP_VIRTUALHOST", zb::online::shiftAddress(local + "/version", 7));
    env.set("ZEMBRO_STARTUP_API_KEY", keys.apiKey);
    env.set("ZEMBRO_INTERNET_CHECK_URL", local + "/connectivity");
    env.set("ZEMBRO_TIME_SERVER", "127.0.0.1:" + std::to_string(sntp));

    // The process id keeps test processes running at the same time out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("zembro-e2e-services-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto servicesUp = dir / "services-up";
    // runGame returns only when the game has ended, so it needs a thread of its own. With a
    // deferred launch the game would not start before get(), and the wait for its log would run
    // out.
    auto game = std::async(std::launch::async, [servicesUp] {
        return runGame("startup-offline",
                       "dialog 60\n"
                       "wait 0.5\n"
                       "report\n"
                       "screenshot startup-network-error.png\n"
                       "waitfile " +
                           servicesUp.string() +
                           "\n"
                           "clicko OK\n"
                           "scene 2.Menu\n"
                           "wait 1\n"
                           "report\n"
                           "screenshot startup-recovered.png\n"
                           "quit\n",
                       kWindow);
    });
    // The services start once the game has shown its error (it reports the dialog first; a slow machine
    // may take a while to get there, so look at the game's log).
    auto logFile = std::filesystem::temp_directory_path() /
                   ("zembro-e2e-startup-offline-" + std::to_string(::getpid())) / "state" / "zembro" /
                   "zembro.log";
    // The log is opened afresh on each call to see what was added since. A log that does not exist
    // yet reads as empty text and counts as not shown.
    auto shownError = [&] {
        std::ifstream in(logFile);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.find("Network Error!") != std::string::npos;
    };
    // At most 600 waits of 100 ms, about a minute, matching the 60 given to the script's dialog
    // command.
    for (int i = 0; i < 600 && !shownError(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // This check and the one on services.start do not return on failure: the file must still be
    // written, or the script would stay at waitfile while the future's destructor waits for the
    // game.
    EXPECT_TRUE(shownError()) << "the game did not report the network error";
    zb::LocalServer services;
    zb::LocalServerOptions options;
    options.databasePath = (dir / "backend.db").string();
    options.titleId = "E2E";
    options.port = http;
    options.pbkdf2Iterations = 100000; // the server refuses fewer; no password is hashed here
    options.extraArguments = {"--outside", "--sntp-port", std::to_string(sntp)};
    options.environment = zb::online::outsideServerEnvironment(keys);
    std::string error;
    EXPECT_TRUE(services.start(options, error)) << error;
    // Written only after start has returned, since it releases the script to retry. The temporary
    // stream closes at the end of the statement.
    std::ofstream(servicesUp) << "up\n";
    // Waits for the game to exit; the services have to stay up until then, so stop comes after.
    GameRun run = game.get();
    services.stop();
    std::filesystem::remove_all(dir);

    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Report 0 was taken before the retry and report 1 after it.
    EXPECT_EQ(reported(run, 0, "dialog"), "\"Network Error!/Please Check Internet.\"") << run.output;
    EXPECT_EQ(reported(run, 1, "scene"), "\"2.Menu\"") << run.output;
    EXPECT_EQ(reported(run, 1, "coins"), "1000000") << run.output;
    EXPECT_EQ(reported(run, 1, "dialog"), "\"\"") << run.output;
}

} // namespace
