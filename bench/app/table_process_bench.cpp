// The real game at the solo table under the current display, as a player's machine runs it, once with the
// renderer `play` picks and once forced to the software path. For each it prints:
//   CPU of one core at idle after the deal (nothing moving, no input) and while the balls roll after a
//   full-power break, the resident memory and the thread count at their peak, the resident memory once the
//   table has stood still for five seconds (cold and warm), and the time from launch to
//   the first frame of the table shown, with a cold art cache (a new home) and a warm one (the same home
//   again). Times are taken as the game's own log lines arrive on its output.
// Then the way a player gets there: launched as `play` launches it (sign-in on the local server, the
// menu, its music), the solo table chosen on the menu, and five still seconds: the game's resident memory
// and CPU, and the local server's resident memory beside it.
#include "bench/common/process_output.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr const char* kTableShown = "render: first frame of '3.Solo' shown";

// The whole process's CPU time in seconds: every live thread's run time, to the nanosecond.
double cpuSeconds(pid_t pid) {
    double total = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (in >> ns)
            total += double(ns) * 1e-9;
    }
    return total;
}

struct Footprint {
    double rssMiB = 0;
    int threads = 0;
};

Footprint footprint(pid_t pid) {
    Footprint f;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            f.rssMiB = std::strtod(line.c_str() + 6, nullptr) / 1024.0; // kB
    }
    // Field 20 of stat is the thread count; the name in field 2 may hold spaces, so count after ')'.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close = all.rfind(')');
    if (close != std::string::npos) {
        std::istringstream fields(all.substr(close + 2));
        std::string field;
        for (int i = 3; i <= 20 && fields >> field; ++i)
            if (i == 20)
                f.threads = std::atoi(field.c_str());
    }
    return f;
}

// The resident memory of the process's children (the local server), MiB.
double childrenRssMiB(pid_t pid) {
    double total = 0;
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child = 0;
    while (children >> child)
        total += footprint(child).rssMiB;
    return total;
}

struct Run {
    std::optional<double> serverRssMiB;        // the children's, at the end of the still stretch
    std::optional<double> tableShown;          // ms after the launch
    std::optional<double> idleCpu, rollingCpu; // % of one core
    Footprint peak;
    std::optional<double> settledRssMiB; // at the end of the still stretch
    bool finished = false;
};

const std::vector<std::string> kStraightToTheTable = {"--scene", "3.Solo", "--no-backend", "--seed", "7"};

// Starts the game in `home` with `script` and reads its output until it quits (or 90 s pass), measuring
// the stretches the script marks with its log lines.
Run launch(const fs::path& home, const std::vector<std::string>& extraArgs, const std::string& script,
           const std::vector<std::string>& start = kStraightToTheTable) {
    Run run;
    fs::create_directories(home);
    fs::path scriptPath = home / "bench.script";
    std::ofstream(scriptPath) << script;
    std::vector<std::string> env =
        environmentIn(home, {"HOME=", "SDL_FRAMEBUFFER_ACCELERATION="}); // what play picks, not a bench's
    env.push_back("HOME=" + home.string());
    env.push_back("ZEMBRO_FIRST_START_HELP=0");
    std::vector<std::string> args = {ZEMBRO_BINARY};
    args.insert(args.end(), start.begin(), start.end());
    args.insert(args.end(), {"--script", scriptPath.string(), "--run-for", "80"});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    ProcessOutput game(args, env);
    if (!game.started())
        return run;
    const pid_t pid = game.pid();
    auto since = [&] { return std::chrono::duration<double>(Clock::now() - game.startedAt()).count(); };
    auto sample = [&] {
        Footprint f = footprint(pid);
        run.peak.rssMiB = std::max(run.peak.rssMiB, f.rssMiB);
        run.peak.threads = std::max(run.peak.threads, f.threads);
    };
    // A measured stretch starts at a "script: NAME" line and ends at "script: NAME end".
    double markCpu = 0, markAt = 0;
    auto percentSinceMark = [&] { return 100.0 * (cpuSeconds(pid) - markCpu) / (since() - markAt); };
    std::vector<std::string> lines;
    bool open = true;
    while (open && since() < 90) {
        lines.clear();
        auto got = game.read(200, lines);
        if (got == ProcessOutput::Read::Quiet) {
            sample();
            continue;
        }
        if (got == ProcessOutput::Read::Closed)
            break;
        double at = since();
        for (const auto& line : lines) {
            if (!run.tableShown && line.find(kTableShown) != std::string::npos)
                run.tableShown = at * 1000;
            bool startMark = line.find("script: idle") != std::string::npos ||
                             line.find("script: rolling") != std::string::npos;
            if (line.find("script: idle end") != std::string::npos) {
                run.idleCpu = percentSinceMark();
                run.settledRssMiB = footprint(pid).rssMiB;
                run.serverRssMiB = childrenRssMiB(pid);
            } else if (line.find("script: rolling end") != std::string::npos)
                run.rollingCpu = percentSinceMark();
            else if (startMark) {
                markCpu = cpuSeconds(pid);
                markAt = since();
            }
            if (line.find("script: quit") != std::string::npos) {
                sample();
                run.finished = true;
                open = false;
                break;
            }
        }
        sample();
    }
    game.stop();
    return run;
}

double median(std::vector<double> v) {
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// After the deal: a still table for five seconds, then the break at full power and three seconds of rolling.
const char* kPlayScript = "ready 60\n"
                          "frames 10\n"
                          "log idle\n"
                          "wait 5\n"
                          "log idle end\n"
                          "dragw -7.45 0.6 -7.45 -3.9 0.4\n"
                          "log rolling\n"
                          "wait 3\n"
                          "log rolling end\n"
                          "log quit\n"
                          "quit\n";
// From the menu to the solo table, then five still seconds.
const char* kJourneyScript = "scene 2.Menu\n"
                             "wait 3.5\n"
                             "clicko SoloSuperPlay\n"
                             "ready 60\n"
                             "log idle\n"
                             "wait 5\n"
                             "log idle end\n"
                             "log quit\n"
                             "quit\n";
// As far as the table, then five still seconds.
const char* kLaunchScript = "ready 60\n"
                            "log idle\n"
                            "wait 5\n"
                            "log idle end\n"
                            "log quit\n"
                            "quit\n";

} // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::printf("table_process: needs a display\n");
        return 1;
    }
    const int kRuns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3; // rounds of a new and a warm launch
    fs::path root = fs::temp_directory_path() / ("zembro-bench-table-" + std::to_string(::getpid()));
    struct Variant {
        const char* name;
        std::vector<std::string> args;
    };
    const Variant variants[] = {{"default", {}}, {"software", {"--software"}}};
    int status = 0;
    for (const Variant& v : variants) {
        std::vector<double> cold, warm, idle, idleWarm, rolling, rss, threads, settledCold, settledWarm;
        for (int i = 0; i < kRuns; ++i) {
            fs::path home = root / (std::string(v.name) + std::to_string(i));
            Run first = launch(home, v.args, kPlayScript); // a new home: nothing cached yet
            Run again = launch(home, v.args, kLaunchScript);
            if (!first.finished || !first.tableShown || !first.idleCpu || !first.rollingCpu ||
                !first.settledRssMiB || !again.tableShown || !again.settledRssMiB) {
                std::printf("table_process_%s: run %d did not reach the table and play the break\n", v.name,
                            i);
                status = 1;
                continue;
            }
            cold.push_back(*first.tableShown);
            warm.push_back(*again.tableShown);
            idle.push_back(*first.idleCpu);
            if (again.idleCpu)
                idleWarm.push_back(*again.idleCpu);
            rolling.push_back(*first.rollingCpu);
            rss.push_back(first.peak.rssMiB);
            settledCold.push_back(*first.settledRssMiB);
            settledWarm.push_back(*again.settledRssMiB);
            threads.push_back(first.peak.threads);
        }
        // A new home draws the art it has not cached yet in the background, also while the table stands.
        std::printf("table_process_%s_cpu_idle: %.2f %%\n", v.name, median(idle));
        std::printf("table_process_%s_cpu_idle_warm: %.2f %%\n", v.name, median(idleWarm));
        std::printf("table_process_%s_cpu_rolling: %.2f %%\n", v.name, median(rolling));
        std::printf("table_process_%s_rss_peak: %.1f MiB\n", v.name, median(rss));
        // Five seconds into a still table, as the peers were measured.
        std::printf("table_process_%s_rss_settled_cold: %.1f MiB\n", v.name, median(settledCold));
        std::printf("table_process_%s_rss_settled_warm: %.1f MiB\n", v.name, median(settledWarm));
        std::printf("table_process_%s_threads_peak: %.0f threads\n", v.name, median(threads));
        std::printf("table_process_%s_launch_to_table_cold: %.1f ms\n", v.name, median(cold));
        std::printf("table_process_%s_launch_to_table_warm: %.1f ms\n", v.name, median(warm));
        std::fflush(stdout);
    }
    std::vector<double> journeyRssCold, journeyRssWarm, journeyServerRss, journeyIdle;
    for (int i = 0; i < kRuns; ++i) {
        fs::path home = root / ("journey" + std::to_string(i));
        Run first = launch(home, {}, kJourneyScript, {}); // a new home: the art is drawn meanwhile
        Run again = launch(home, {}, kJourneyScript, {});
        if (!first.finished || !first.settledRssMiB || !again.finished || !again.settledRssMiB ||
            !again.idleCpu) {
            std::printf("table_process_journey: run %d did not reach the table from the menu\n", i);
            status = 1;
            continue;
        }
        journeyRssCold.push_back(*first.settledRssMiB);
        journeyRssWarm.push_back(*again.settledRssMiB);
        journeyServerRss.push_back(again.serverRssMiB.value_or(0));
        journeyIdle.push_back(*again.idleCpu);
    }
    std::printf("table_process_journey_rss_settled_cold: %.1f MiB\n", median(journeyRssCold));
    std::printf("table_process_journey_rss_settled_warm: %.1f MiB\n", median(journeyRssWarm));
    std::printf("table_process_journey_server_rss: %.1f MiB\n", median(journeyServerRss));
    std::printf("table_process_journey_cpu_idle_warm: %.2f %%\n", median(journeyIdle));
    fs::remove_all(root);
    return status;
}
