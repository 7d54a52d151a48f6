// One frame of the engine core with 1,000 objects, 300 running routines and 200 tweens.
#include "platform/core/engine.h"

#include <benchmark/benchmark.h>

using namespace zb;

namespace {
struct Spinner : Component {
    float angle = 0;
    void update() override { angle += engine().time().deltaTime; }
};

// Adds no behaviour; it is the component each pulse routine is started on.
struct Pulser : Component {};

// Loops without end, so a routine does not finish by itself while frames are being timed.
Routine pulse(Object& o) {
    for (;;) {
        co_await seconds(0.05);
        o.setLocalScale(o.localScale() * 1.0001f);
        co_await nextFrame();
    }
}

void BM_CoreFrame(benchmark::State& state) {
    Engine engine;
    std::vector<Object*> objects;
    for (int i = 0; i < 1000; ++i) {
        // Every tenth object is a root and the next nine hang under it: for 17, 17 / 10 * 10 = 10,
        // which already exists.
        Object* parent = i % 10 == 0 || objects.empty() ? nullptr : objects[std::size_t(i / 10 * 10)];
        auto& o = engine.createObject("o" + std::to_string(i), parent);
        o.addComponent<Spinner>();
        objects.push_back(&o);
    }
    for (int i = 0; i < 300; ++i) {
        auto& p = objects[std::size_t(i)]->addComponent<Pulser>();
        p.startRoutine(pulse(p.object()));
    }
    auto addTween = [&](int i) {
        // The tweens move objects 500 to 699, clear of objects 0 to 299, whose routines change
        // their scale.
        engine.tweens().move(*objects[std::size_t(500 + i)], {float(i), 1, 0}, 0.5f).setLoops(-1, true);
    };
    for (int i = 0; i < 200; ++i)
        addTween(i);
    // One frame runs untimed, so first-frame work stays out of the measurement.
    engine.frame(1.0f / 60);
    for (auto _ : state)
        engine.frame(1.0f / 60);
    state.counters["routines"] = double(engine.routines().count());
    state.counters["tweens"] = double(engine.tweens().count());
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
} // namespace
