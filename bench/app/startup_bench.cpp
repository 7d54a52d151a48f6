// Launches the real game headless with its defaults and times, from the launch:
//   the first frame of the menu "2.Menu" (its scene is built and drawn in the same frame), and
//   the start-up check's own time: from the start-up scene's first frame to the version check passed.
// Cold runs start from an empty home (new data, new keys, a new account); warm runs reuse one home.
// The menu comes one second after the player data by design, so that second is part of the figure.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Launch {
    std::optional<double> startScene, checkPassed, menu; // ms after the launch
};

// Runs the game in `home` until its menu is up (or 30 s pass), noting when the marks appear.
Launch launch(const std::filesystem::path& home) {
    Launch l;
    int out[2];
    if (::pipe(out) != 0)
        return l;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("XDG_", 0) != 0 && std::string(*e).rfind("ZEMBRO_", 0) != 0)
            env.emplace_back(*e);
    for (const char* dir : {"CONFIG", "DATA", "STATE", "CACHE"})
        env.push_back(std::string("XDG_") + dir + "_HOME=" + (home / dir).string());
    env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = ZEMBRO_BINARY, headless = "--headless", runFor = "--run-for", limit = "30";
    char* argv[] = {exe.data(), headless.data(), runFor.data(), limit.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    auto started = Clock::now();
    int rc = ::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return l;
    }
    auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - started).count(); };
    std::string pending;
    while (!l.menu && since() < 30000) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[4096];
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        double at = since();
        pending.append(buffer, std::size_t(n));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line.find("Scene '0.DeviceStart' loaded") != std::string::npos)
                l.startScene = at;
            else if (line.find("Start-up check passed") != std::string::npos)
                l.checkPassed = at;
            else if (line.find("Scene '2.Menu' loaded") != std::string::npos)
                l.menu = at;
        }
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(out[0]);
    return l;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main() {
    constexpr int kRuns = 3;
    auto root =
        std::filesystem::temp_directory_path() / ("zembro-bench-startup-" + std::to_string(::getpid()));
    std::vector<double> coldMenu, coldCheck, warmMenu, warmCheck;
    for (int i = 0; i < kRuns; ++i) {
        auto home = root / ("cold" + std::to_string(i));
        std::filesystem::create_directories(home);
        Launch l = launch(home);
        if (!l.menu || !l.startScene || !l.checkPassed) {
            std::printf("startup: run %d did not reach the menu\n", i);
            std::filesystem::remove_all(root);
            return 1;
        }
        coldMenu.push_back(*l.menu);
        coldCheck.push_back(*l.checkPassed - *l.startScene);
    }
    auto warmHome = root / "cold0"; // its account and data exist now
    for (int i = 0; i < kRuns; ++i) {
        Launch l = launch(warmHome);
        if (!l.menu || !l.startScene || !l.checkPassed) {
            std::printf("startup: warm run %d did not reach the menu\n", i);
            std::filesystem::remove_all(root);
            return 1;
        }
        warmMenu.push_back(*l.menu);
        warmCheck.push_back(*l.checkPassed - *l.startScene);
    }
    std::filesystem::remove_all(root);
    std::printf("startup_launch_to_menu_cold: %.1f ms\n", median(coldMenu));
    std::printf("startup_launch_to_menu_warm: %.1f ms\n", median(warmMenu));
    std::printf("startup_check_cold: %.1f ms\n", median(coldCheck));
    std::printf("startup_check_warm: %.1f ms\n", median(warmCheck));
    std::printf("startup_menu_delay_by_design: 1000.0 ms\n");
    return 0;
}
