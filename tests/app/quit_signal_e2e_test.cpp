// The real binary without a window, asked to stop by a signal as a script, a service manager or a
// benchmark does: it ends at once, in order and with success, instead of running out its time.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Starts the game headless in a home of its own; returns its process id.
pid_t startHeadless(const std::filesystem::path& home) {
    std::filesystem::create_directories(home);
    pid_t pid = ::fork();
    if (pid == 0) {
        auto set = [&](const char* name, const std::filesystem::path& value) {
            ::setenv(name, value.c_str(), 1);
        };
        set("HOME", home);
        set("XDG_CONFIG_HOME", home / "config");
        set("XDG_DATA_HOME", home / "data");
        set("XDG_STATE_HOME", home / "state");
        set("XDG_CACHE_HOME", home / "cache");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string log = (home / "out.txt").string();
        std::freopen(log.c_str(), "w", stdout);
        std::freopen(log.c_str(), "a", stderr);
        ::execl(ZEMBRO_BINARY, ZEMBRO_BINARY, "--headless", "--no-backend", "--scene", "3.Solo", "--run-for",
                "120", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Waits up to `seconds` for the process to end; its exit status, or -1 when it is still running.
int waitFor(pid_t pid, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

TEST(QuitSignalEndToEnd, AHeadlessGameEndsInOrderWhenAskedToStop) {
    const struct {
        const char* name;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto home = std::filesystem::temp_directory_path() /
                    ("zembro-quit-" + std::to_string(::getpid()) + "-" + std::to_string(c.signal));
        std::filesystem::remove_all(home);
        pid_t pid = startHeadless(home);
        ASSERT_GT(pid, 0);
        // Give it time to reach its table, then ask it to stop.
        EXPECT_EQ(waitFor(pid, 3.0), -1) << "still running before it is asked";
        ::kill(pid, c.signal);
        int status = waitFor(pid, 60.0); // far below the two minutes it would otherwise run
        if (status == -1) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        EXPECT_EQ(status, 0) << "ends by itself, with success";
        std::string out;
        if (FILE* f = std::fopen((home / "out.txt").c_str(), "r")) {
            char buffer[4096];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                out.append(buffer, n);
            std::fclose(f);
        }
        EXPECT_NE(out.find("Asked to stop"), std::string::npos) << out;
        EXPECT_NE(out.find("Zembro ends after"), std::string::npos) << "the normal ending ran";
        std::filesystem::remove_all(home);
    }
}

} // namespace
