// Load test of the local server on loopback: 50 clients, each signed in once, writing user data.
//  1. Paced: together the clients offer ZEMBRO_LOAD_RATE writes/s (default 2000) for ZEMBRO_LOAD_SECONDS
//     (default 20). Latency is measured from the moment a write was due, so a stalled server cannot hide
//     its queue (no coordinated omission).
//  2. Saturated: every client writes as fast as it is answered, for a quarter of that time, which gives
//     the most writes per second the server sustains (and, by Little's law, latencies near 50 / rate).
// ZEMBRO_LOAD_CPUS sets how many cores the server and the clients share (default 2, 0 for no limit).
#include "platform/net/local_server.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sched.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kClients = 50;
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

struct Phase {
    std::vector<float> latenciesMs;
    long errors = 0;
};

struct Figures {
    double rate = 0, p50 = 0, p99 = 0, max = 0;
    long errors = 0;
};

Figures summarise(std::vector<Phase>& phases, double seconds) {
    std::vector<float> all;
    Figures f;
    for (auto& p : phases) {
        all.insert(all.end(), p.latenciesMs.begin(), p.latenciesMs.end());
        f.errors += p.errors;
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

} // namespace

int main() {
    const double pacedSeconds = envNumber("ZEMBRO_LOAD_SECONDS", 20);
    const double saturatedSeconds = std::max(1.0, pacedSeconds / 4);
    const double offered = envNumber("ZEMBRO_LOAD_RATE", 2000);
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

    std::vector<Phase> paced(kClients), saturated(kClients);
    std::vector<bool> signedIn(kClients, false);
    // The phase clocks start when the last client has signed in and when the last one ends its paced writes.
    Clock::time_point start, pacedEnd, saturatedEnd, secondStart;
    int phase = 0;
    auto onPhase = [&]() noexcept {
        auto now = Clock::now();
        auto span = [](double s) {
            return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
        };
        if (phase++ == 0) {
            start = now;
            pacedEnd = now + span(pacedSeconds);
            saturatedEnd = pacedEnd + span(saturatedSeconds);
        } else {
            secondStart = now;
            saturatedEnd = now + span(saturatedSeconds);
        }
    };
    std::barrier sync(kClients + 1, onPhase);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i)
        threads.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(10);
            nlohmann::json login = {
                {"TitleId", kTitle}, {"CustomId", "load-" + std::to_string(i)}, {"CreateAccount", true}};
            auto res = client.Post("/Client/LoginWithCustomID", login.dump(), "application/json");
            std::string ticket;
            if (res && res->status == 200) {
                ticket = nlohmann::json::parse(res->body)["data"]["SessionTicket"];
                signedIn[std::size_t(i)] = true;
            }
            httplib::Headers headers = {{"X-Authorization", ticket}};
            long n = 0;
            auto write = [&](Phase& phase, Clock::time_point due) {
                ++n;
                nlohmann::json body = {
                    {"Data", {{"Coins", std::to_string(1500 + n)}, {"Cash", std::to_string(n % 100)}}}};
                auto reply = client.Post("/Client/UpdateUserData", headers, body.dump(), "application/json");
                if (!reply || reply->status != 200)
                    ++phase.errors;
                else
                    phase.latenciesMs.push_back(
                        std::chrono::duration<float, std::milli>(Clock::now() - due).count());
            };

            sync.arrive_and_wait(); // all signed in; the main thread sets the phase ends
            auto& p = paced[std::size_t(i)];
            p.latenciesMs.reserve(std::size_t(pacedSeconds * offered / kClients) + 16);
            const auto interval = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(kClients / offered));
            std::mt19937 random{unsigned(i)};
            auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          interval * std::uniform_real_distribution<double>(0, 1)(random));
            while (due < pacedEnd) {
                std::this_thread::sleep_until(due);
                write(p, due);
                due += interval;
            }
            sync.arrive_and_wait();
            auto& s = saturated[std::size_t(i)];
            s.latenciesMs.reserve(100000);
            while (Clock::now() < saturatedEnd)
                write(s, Clock::now());
        });

    sync.arrive_and_wait();
    sync.arrive_and_wait();
    for (auto& t : threads)
        t.join();
    auto end = Clock::now();
    server.stop();
    std::filesystem::remove_all(dir);

    auto a = summarise(paced, std::chrono::duration<double>(secondStart - start).count());
    auto b = summarise(saturated, std::chrono::duration<double>(end - secondStart).count());
    int clients = int(std::count(signedIn.begin(), signedIn.end(), true));
    std::printf("server_load_clients: %d clients\n", clients);
    std::printf("server_load_cpus: %d cores\n", cpus);
    std::printf("server_load_offered: %.0f req/s\n", offered);
    std::printf("server_load_writes: %.0f req/s\n", a.rate);
    std::printf("server_load_p50: %.2f ms\n", a.p50);
    std::printf("server_load_p99: %.2f ms\n", a.p99);
    std::printf("server_load_max: %.2f ms\n", a.max);
    std::printf("server_load_errors: %ld count\n", a.errors + b.errors);
    std::printf("server_load_saturated_writes: %.0f req/s\n", b.rate);
    std::printf("server_load_saturated_p50: %.2f ms\n", b.p50);
    std::printf("server_load_saturated_p99: %.2f ms\n", b.p99);
    return clients == kClients && a.errors + b.errors == 0 ? 0 : 1;
}
