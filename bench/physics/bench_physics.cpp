// Figures of the table physics, printed as `name: value unit`:
//   physics_step_16_moving: wall time of one 0.02 s step (all substeps and events) with 16 balls moving:
//     the median of 3000 steps, taken in several repetitions, and the median of those (so one slow
//     stretch of a shared machine does not decide it); _slowest_repetition shows the spread.
//   physics_step_16_moving_bare_bullet: the same scene in a plain Bullet world set up the same way,
//     timed in turns with the game's world; _vs_bare_bullet is the median of the repetitions' ratios, a
//     figure that does not depend on the machine's speed.
//   physics_step_16_moving_allocations: heap allocations (C++ and Bullet's) per step once the scene runs
//     (after its first 500 steps); there should be none.
//   break_to_rest_cpu: median CPU time to simulate a full-power break until every ball sleeps.
#include "bare_bullet_table.h"
#include "platform/core/log.h"
#include "table_fixture.h"

#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <random>
#include <vector>

using namespace zb;
using namespace zb::test;

namespace {
std::atomic<long> gAllocations{0};

void* countedBulletAlloc(std::size_t size) {
    ++gAllocations;
    return std::malloc(size);
}
void bulletFree(void* p) {
    std::free(p);
}
} // namespace

// Every C++ allocation of the process is counted.
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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

constexpr float kStep = 0.02f;
constexpr int kKickEvery = 25; // steps between new random velocities

// Where the sixteen balls start.
Vec2 startSpot(const TableLayout& L, int n) {
    int col = n % 6, row = n / 6;
    return {L.left + 1.0f + float(col) * 1.75f, L.bottom + 0.9f + float(row) * 1.7f};
}

// The same random velocities for both worlds: every ball sent off anew every kKickEvery steps.
class Kicks {
public:
    Vec3 next() {
        float a = angle_(random_), s = speed_(random_);
        return {s * std::cos(a), s * std::sin(a), 0};
    }

private:
    std::mt19937 random_{7};
    std::uniform_real_distribution<float> angle_{0, 6.2831853f}, speed_{4, 20};
};

template <class Step> double timed(Step&& step) {
    auto start = std::chrono::steady_clock::now();
    step();
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count();
}

constexpr int kWarmUpSteps = 500;

// Sixteen balls spread over the table, all sent off in random directions every kKickEvery steps; the
// median time of one step, and the allocations per step after the warm-up.
double stepWithSixteenMoving(int samples, double* allocationsPerStep = nullptr) {
    TableFixture t;
    const auto& L = t.layout();
    for (int n = 0; n < 16; ++n) {
        t.addBall(n, startSpot(L, n));
        t.keeper(n).sleepsWhenSlow = false;
    }
    t.frame();
    Kicks kicks;
    std::vector<double> times;
    times.reserve(std::size_t(samples));
    long allocations = 0;
    for (int i = 0; i < samples; ++i) {
        if (i % kKickEvery == 0) {
            t.events.clear(); // the fixture's own log of what the balls saw, kept from growing
            for (int n = 0; n < 16; ++n) {
                if (!t.keeper(n).ballActive) { // back from a pocket onto a free spot
                    t.keeper(n).ballActive = true;
                    t.body(n).setConstraints(RigidbodyConstraints::FreezePositionZ);
                    t.ball(n)->setPosition(
                        {L.centerX() + float(n % 4) - 1.5f, L.centerY() + float(n / 4) - 1.5f, L.ballZ});
                }
                t.body(n).setVelocity(kicks.next());
            }
        }
        long before = gAllocations;
        times.push_back(timed([&] { t.world().step(kStep); }));
        if (i >= kWarmUpSteps)
            allocations += gAllocations - before;
    }
    if (allocationsPerStep)
        *allocationsPerStep = double(allocations) / double(std::max(1, samples - kWarmUpSteps));
    return median(times);
}

// The same scene and kicks in a plain Bullet world (its balls stay on the cloth, bouncing in the
// pockets, as nothing takes them out of play).
double bareStepWithSixteenMoving(int samples) {
    TablePhysics settings;
    TableGeometry geometry;
    bench::BareBulletTable t(settings, geometry);
    TableLayout L{geometry.min().x, geometry.max().x, geometry.min().y, geometry.max().y, geometry.ballZ};
    for (int n = 0; n < 16; ++n)
        t.addBall(startSpot(L, n));
    t.step(kStep);
    Kicks kicks;
    std::vector<double> times;
    times.reserve(std::size_t(samples));
    for (int i = 0; i < samples; ++i) {
        if (i % kKickEvery == 0)
            for (int n = 0; n < 16; ++n)
                t.setVelocity(n, kicks.next());
        times.push_back(timed([&] { t.step(kStep); }));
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
    btAlignedAllocSetCustom(&countedBulletAlloc, &bulletFree);
    constexpr int kRepetitions = 7, kSamples = 3000;
    std::vector<double> game, bare, ratio;
    double allocations = 0;
    for (int r = 0; r < kRepetitions; ++r) { // in turns, so both meet the same state of the machine
        game.push_back(stepWithSixteenMoving(kSamples, r == 0 ? &allocations : nullptr));
        bare.push_back(bareStepWithSixteenMoving(kSamples));
        ratio.push_back(game.back() / bare.back());
    }
    std::vector<double> cpu;
    std::vector<double> sim;
    for (unsigned seed = 1; seed <= 7; ++seed) {
        float s = 0;
        cpu.push_back(breakToRest(seed, s));
        sim.push_back(s);
    }
    std::printf("physics_step_16_moving: %.1f us\n", median(game));
    std::printf("physics_step_16_moving_slowest_repetition: %.1f us\n",
                *std::max_element(game.begin(), game.end()));
    std::printf("physics_step_16_moving_bare_bullet: %.1f us\n", median(bare));
    std::printf("physics_step_16_moving_vs_bare_bullet: %.2f x\n", median(ratio));
    std::printf("physics_step_16_moving_allocations: %.2f per step\n", allocations);
    std::printf("break_to_rest_cpu: %.1f ms\n", median(cpu));
    std::printf("break_to_rest_simulated: %.2f s\n", median(sim));
    return 0;
}
