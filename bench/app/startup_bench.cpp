// Launches the real game with its defaults and times, from the launch:
//   headless: the menu "2.Menu" built, and the start-up check's own time (from the start-up scene's first
//   frame to the version check passed);
//   in a window (when there is a display): the first frame the player sees (the start-up screen) and the
//   first frame of the menu, both as shown on screen.
// Cold runs start from an empty home (new data, new keys, a new account); warm runs reuse one home.
// The menu comes one second after the player data by design, so that second is part of the menu figures;
// the window's menu figures are also printed without it, with the range of the runs beside the median.
#include "bench/common/process_output.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Launch {
    std::optional<double> startScene, checkPassed, menu; // ms after the launch
    std::optional<double> firstFrame, menuFrame;         // shown in the window
};

// Runs the game in `home` until its menu is up (or 30 s pass), noting when the marks appear.
Launch launch(const std::filesystem::path& home, bool window = false) {
    Launch l;
    std::vector<std::string> args = {ZEMBRO_BINARY, "--run-for", "30"};
    if (!window)
        args.push_back("--headless");
    ProcessOutput game(args, environmentIn(home, {"SDL_FRAMEBUFFER_ACCELERATION="}));
    if (!game.started())
        return l;
    auto since = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - game.startedAt()).count();
    };
    std::vector<std::string> lines;
    auto done = [&] { return window ? l.menuFrame.has_value() : l.menu.has_value(); };
    while (!done() && since() < 30000) {
        lines.clear();
        auto got = game.read(100, lines);
        if (got == ProcessOutput::Read::Quiet)
            continue;
        if (got == ProcessOutput::Read::Closed)
            break;
        double at = since();
        for (const auto& line : lines) {
            if (line.find("Scene '0.DeviceStart' loaded") != std::string::npos)
                l.startScene = at;
            else if (line.find("Start-up check passed") != std::string::npos)
                l.checkPassed = at;
            else if (line.find("Scene '2.Menu' loaded") != std::string::npos)
                l.menu = at;
            if (line.find("render: first frame of '") != std::string::npos && !l.firstFrame)
                l.firstFrame = at;
            if (line.find("render: first frame of '2.Menu' shown") != std::string::npos)
                l.menuFrame = at;
        }
    }
    game.stop();
    return l;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// The median with the fastest and slowest run: launch timings on a shared machine spread widely.
void printSpread(const char* name, const std::vector<double>& v, double minus = 0) {
    auto [low, high] = std::minmax_element(v.begin(), v.end());
    std::printf("%s: %.1f ms\n", name, median(v) - minus);
    std::printf("%s_fastest: %.1f ms\n", name, *low - minus);
    std::printf("%s_slowest: %.1f ms\n", name, *high - minus);
}

constexpr double kMenuDelayByDesign = 1000; // ms: the start-up waits this long after the player data

} // namespace

int main() {
    constexpr int kRuns = 5;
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
    // In a window, as a player starts it: the same homes again (warm), and new ones (cold).
    std::vector<double> coldFirst, coldMenuFrame, warmFirst, warmMenuFrame;
    const char* display = std::getenv("DISPLAY");
    bool window = display && *display;
    for (int i = 0; window && i < kRuns; ++i) {
        auto home = root / ("window" + std::to_string(i));
        std::filesystem::create_directories(home);
        Launch cold = launch(home, true);
        Launch warm = launch(home, true);
        if (!cold.firstFrame || !cold.menuFrame || !warm.firstFrame || !warm.menuFrame) {
            std::printf("startup: window run %d did not show the menu\n", i);
            std::filesystem::remove_all(root);
            return 1;
        }
        coldFirst.push_back(*cold.firstFrame);
        coldMenuFrame.push_back(*cold.menuFrame);
        warmFirst.push_back(*warm.firstFrame);
        warmMenuFrame.push_back(*warm.menuFrame);
    }
    std::filesystem::remove_all(root);
    if (window) {
        std::printf("startup_window_launch_to_first_frame_cold: %.1f ms\n", median(coldFirst));
        printSpread("startup_window_launch_to_first_frame_warm", warmFirst);
        std::printf("startup_window_launch_to_menu_frame_cold: %.1f ms\n", median(coldMenuFrame));
        printSpread("startup_window_launch_to_menu_frame_warm", warmMenuFrame);
        printSpread("startup_window_launch_to_menu_frame_warm_without_designed_wait", warmMenuFrame,
                    kMenuDelayByDesign);
    }
    std::printf("startup_launch_to_menu_cold: %.1f ms\n", median(coldMenu));
    std::printf("startup_launch_to_menu_warm: %.1f ms\n", median(warmMenu));
    std::printf("startup_check_cold: %.1f ms\n", median(coldCheck));
    std::printf("startup_check_warm: %.1f ms\n", median(warmCheck));
    std::printf("startup_menu_delay_by_design: %.1f ms\n", kMenuDelayByDesign);
    return 0;
}
