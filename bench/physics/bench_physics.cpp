// Two figures of the table physics, printed as `name: value unit`:
//   physics_step_16_moving: median wall time of one 0.02 s step (all substeps and events) with 16 balls
//   moving break_to_rest_cpu: median CPU time to simulate a full-power break until every ball sleeps
#include "platform/core/log.h"
#include "table_fixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

using namespace zb;
using namespace zb::test;

namespace {

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Sixteen balls spread over the table, all sent off in random directions before each timed step.
double stepWithSixteenMoving(int samples) {
    TableFixture t;
    const auto& L = t.layout();
    for (int n = 0; n < 16; ++n) {
        int col = n % 6, row = n / 6;
        t.addBall(n, {L.left + 1.0f + float(col) * 1.75f, L.bottom + 0.9f + float(row) * 1.7f});
        t.keeper(n).sleepsWhenSlow = false;
    }
    t.frame();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(0, 6.2831853f), speed(4, 20);
    std::vector<double> times;
    times.reserve(std::size_t(samples));
    for (int i = 0; i < samples; ++i) {
        if (i % 25 == 0) {
            for (int n = 0; n < 16; ++n) {
                if (!t.keeper(n).ballActive) { // back from a pocket onto a free spot
                    t.keeper(n).ballActive = true;
                    t.body(n).setConstraints(RigidbodyConstraints::FreezePositionZ);
                    t.ball(n)->setPosition(
                        {L.centerX() + float(n % 4) - 1.5f, L.centerY() + float(n / 4) - 1.5f, L.ballZ});
                }
                float a = angle(random), s = speed(random);
                t.body(n).setVelocity({s * std::cos(a), s * std::sin(a), 0});
            }
        }
        auto start = std::chrono::steady_clock::now();
        t.world().step(0.02f);
        auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    return median(times);
}

double breakToRest(unsigned seed, float& simulated) {
    TableFixture t;
    const auto& L = t.layout();
    t.rack({2.6f, L.centerY()}, seed, {-2.7f, L.centerY() + 0.04f * float(int(seed % 5) - 2)});
    t.frame();
    double start = cpuSeconds();
    t.strike(0, Vec2{2.6f, L.centerY()} - t.ball(0)->position().xy(), 2.75f);
    simulated = t.runToRest(30);
    return (cpuSeconds() - start) * 1000;
}

} // namespace

int main() {
    log::setQuiet(true);
    double step = stepWithSixteenMoving(3000);
    std::vector<double> cpu;
    std::vector<double> sim;
    for (unsigned seed = 1; seed <= 7; ++seed) {
        float s = 0;
        cpu.push_back(breakToRest(seed, s));
        sim.push_back(s);
    }
    std::printf("physics_step_16_moving: %.1f us\n", step);
    std::printf("break_to_rest_cpu: %.1f ms\n", median(cpu));
    std::printf("break_to_rest_simulated: %.2f s\n", median(sim));
    return 0;
}
