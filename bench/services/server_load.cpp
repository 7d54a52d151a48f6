// Load test of the local server on loopback: 100 clients, each signed in once, writing user data.
//  1. Paced: together the clients offer 1,000, 2,000 and 5,000 writes/s, each for ZEMBRO_LOAD_SECONDS
//     (default 8). Latency is measured from the moment a write was due, so a stalled server cannot hide
//     its queue (no coordinated omission).
//  2. The same three rates while 200 slow connections are open, each sending one header byte a second
//     (the server ends each after its 5 s head deadline; a new one takes its place at once).
//  3. Saturated: every client writes as fast as it is answered, for a quarter of the phase time, which
//     gives the most writes per second the server sustains (and, by Little's law, latencies near
//     100 / rate).
// ZEMBRO_LOAD_CPUS sets how many cores the server and the clients share (default 2, 0 for no limit).
#include "platform/net/local_server.h"
#include "tests/services/loopback_socket.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sched.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using zb::test::connectTo;
constexpr int kClients = 100;
constexpr int kSlowConnections = 200;
constexpr const char* kTitle = "LOAD1";

double envNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atof(v) : fallback;
}

void pinToCpus(int count) {
    if (count <= 0)
        return;
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    sched_setaffinity(0, sizeof chosen, &chosen); // the server, started after this, inherits it
}

// A line of /proc/<pid>/status as a number ("Threads:", "VmRSS:").
long procStatus(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

struct Phase {
    const char* name;
    double rate; // writes/s offered by all clients together; 0: as fast as answered
    bool slowCrowd;
};

struct Samples {
    std::vector<float> latenciesMs;
    long errors = 0;
};

struct Figures {
    double rate = 0, p50 = 0, p99 = 0, max = 0;
    long errors = 0;
};

Figures summarise(const std::vector<Samples>& clients, double seconds) {
    std::vector<float> all;
    Figures f;
    for (const auto& c : clients) {
        all.insert(all.end(), c.latenciesMs.begin(), c.latenciesMs.end());
        f.errors += c.errors;
    }
    std::sort(all.begin(), all.end());
    auto pct = [&](double q) {
        return all.empty() ? 0.0 : double(all[std::size_t(q * double(all.size() - 1))]);
    };
    f.rate = double(all.size()) / seconds;
    f.p50 = pct(0.50);
    f.p99 = pct(0.99);
    f.max = all.empty() ? 0.0 : double(all.back());
    return f;
}

// Keeps kSlowConnections connections open while `on`, each sending one byte of a head a second.
class SlowCrowd {
public:
    SlowCrowd(int port) : port_(port), thread_([this] { run(); }) {}
    ~SlowCrowd() {
        stop_ = true;
        thread_.join();
    }
    void set(bool on) { on_ = on; }
    long reopened() const { return reopened_; }

private:
    void run() {
        const std::string head = "POST /Client/UpdateUserData HTTP/1.1\r\nX-Slow: ";
        std::vector<int> fds(kSlowConnections, -1);
        std::vector<std::size_t> sent(kSlowConnections, 0);
        std::size_t tick = 0;
        while (!stop_) {
            for (int i = int(tick % 20); i < kSlowConnections; i += 20) {
                auto& fd = fds[std::size_t(i)];
                if (!on_) {
                    if (fd >= 0)
                        ::close(fd);
                    fd = -1;
                    continue;
                }
                if (fd < 0) {
                    fd = connectTo(port_);
                    sent[std::size_t(i)] = 0;
                    ++reopened_;
                }
                auto at = sent[std::size_t(i)]++;
                char byte = at < head.size() ? head[at] : 'z';
                if (fd >= 0 && ::send(fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) {
                    ::close(fd); // the server ended it (its head deadline); open another
                    fd = -1;
                }
            }
            ++tick;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }

    int port_;
    std::atomic<bool> on_{false}, stop_{false};
    std::atomic<long> reopened_{0};
    std::thread thread_;
};

} // namespace

int main() {
    const double phaseSeconds = envNumber("ZEMBRO_LOAD_SECONDS", 8);
    const int cpus = int(envNumber("ZEMBRO_LOAD_CPUS", 2));
    pinToCpus(cpus);

    auto dir = std::filesystem::temp_directory_path() / ("zembro-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    zb::LocalServerOptions options;
    options.executable = ZEMBRO_SERVER_PATH;
    options.databasePath = (dir / "backend.db").string();
    options.titleId = kTitle;
    zb::LocalServer server;
    std::string error;
    if (!server.start(options, error)) {
        std::fprintf(stderr, "cannot start the server: %s\n", error.c_str());
        return 1;
    }
    const int port = server.port();
    const long idleThreads = procStatus(server.pid(), "Threads:");
    SlowCrowd crowd(port);

    const std::vector<Phase> phases = {
        {"paced_1000", 1000, false},
        {"paced_2000", 2000, false},
        {"paced_5000", 5000, false},
        {"slow200_paced_1000", 1000, true},
        {"slow200_paced_2000", 2000, true},
        {"slow200_paced_5000", 5000, true},
        {"saturated", 0, false},
    };
    std::vector<std::vector<Samples>> results(phases.size(), std::vector<Samples>(kClients));
    std::vector<double> seconds(phases.size(), 0);
    std::vector<bool> signedIn(kClients, false);

    // At each barrier the main thread has set the next phase's end; the clients then run it.
    std::size_t current = 0;
    Clock::time_point phaseStart, phaseEnd;
    bool first = true;
    auto nextPhase = [&]() noexcept {
        auto now = Clock::now();
        if (!first) {
            seconds[current] = std::chrono::duration<double>(now - phaseStart).count();
            ++current;
        }
        first = false;
        if (current < phases.size()) {
            crowd.set(phases[current].slowCrowd);
            double length = phases[current].rate > 0 ? phaseSeconds : std::max(1.0, phaseSeconds / 4);
            // The crowd needs a moment to reach its size before the writes are counted.
            auto settle = phases[current].slowCrowd && (current == 0 || !phases[current - 1].slowCrowd)
                              ? std::chrono::milliseconds(1500)
                              : std::chrono::milliseconds(0);
            phaseStart = now + settle;
            phaseEnd = phaseStart +
                       std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(length));
        }
    };
    std::barrier sync(kClients, nextPhase);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i)
        threads.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(10);
            nlohmann::json login = {
                {"TitleId", kTitle}, {"CustomId", "load-" + std::to_string(i)}, {"CreateAccount", true}};
            std::string ticket;
            for (int attempt = 0; attempt < 20 && ticket.empty(); ++attempt) {
                auto res = client.Post("/Client/LoginWithCustomID", login.dump(), "application/json");
                if (res && res->status == 200) {
                    ticket = nlohmann::json::parse(res->body)["data"]["SessionTicket"];
                    signedIn[std::size_t(i)] = true;
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
            }
            httplib::Headers headers = {{"X-Authorization", ticket}};
            long n = 0;
            auto write = [&](Samples& s, Clock::time_point due) {
                ++n;
                nlohmann::json body = {
                    {"Data", {{"Coins", std::to_string(1500 + n)}, {"Cash", std::to_string(n % 100)}}}};
                auto reply = client.Post("/Client/UpdateUserData", headers, body.dump(), "application/json");
                if (!reply || reply->status != 200)
                    ++s.errors;
                else
                    s.latenciesMs.push_back(
                        std::chrono::duration<float, std::milli>(Clock::now() - due).count());
            };
            std::mt19937 random{unsigned(i)};
            sync.arrive_and_wait(); // all signed in
            for (std::size_t p = 0; p < phases.size(); ++p) {
                auto& s = results[p][std::size_t(i)];
                std::this_thread::sleep_until(phaseStart);
                if (phases[p].rate > 0) {
                    const auto interval = std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double>(kClients / phases[p].rate));
                    auto due =
                        phaseStart + std::chrono::duration_cast<Clock::duration>(
                                         interval * std::uniform_real_distribution<double>(0, 1)(random));
                    while (due < phaseEnd) {
                        std::this_thread::sleep_until(due);
                        write(s, due);
                        due += interval;
                    }
                } else {
                    while (Clock::now() < phaseEnd)
                        write(s, Clock::now());
                }
                sync.arrive_and_wait();
            }
        });
    for (auto& t : threads)
        t.join();
    const long busyThreads = procStatus(server.pid(), "Threads:");
    const long rss = procStatus(server.pid(), "VmRSS:");
    crowd.set(false);
    server.stop();
    std::filesystem::remove_all(dir);

    long errors = 0;
    int clients = int(std::count(signedIn.begin(), signedIn.end(), true));
    std::printf("server_load_clients: %d clients\n", clients);
    std::printf("server_load_cpus: %d cores\n", cpus);
    std::printf("server_threads_idle: %ld threads\n", idleThreads);
    std::printf("server_threads_under_load: %ld threads\n", busyThreads);
    std::printf("server_rss_after_load: %.1f MiB\n", double(rss) / 1024);
    std::printf("server_load_slow_connections_opened: %ld connections\n", crowd.reopened());
    for (std::size_t p = 0; p < phases.size(); ++p) {
        auto f = summarise(results[p], seconds[p]);
        errors += f.errors;
        const char* name = phases[p].name;
        if (phases[p].rate > 0)
            std::printf("server_load_%s_offered: %.0f req/s\n", name, phases[p].rate);
        std::printf("server_load_%s_writes: %.0f req/s\n", name, f.rate);
        std::printf("server_load_%s_p50: %.2f ms\n", name, f.p50);
        std::printf("server_load_%s_p99: %.2f ms\n", name, f.p99);
        std::printf("server_load_%s_max: %.2f ms\n", name, f.max);
    }
    std::printf("server_load_errors: %ld count\n", errors);
    return clients == kClients && errors == 0 ? 0 : 1;
}
