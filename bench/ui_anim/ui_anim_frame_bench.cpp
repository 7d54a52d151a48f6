// One frame of a menu with 500 running interface tweens: every type and style, looping both ways, on
// panels under one canvas (no drawing: the tweens' own cost plus the engine's frame).
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "ui_anim/ui_animation.h"

#include <benchmark/benchmark.h>

namespace {

// Builds state.range(0) tweens once and times only the engine's frames. Type and style repeat with
// periods 13 and 4, so their pairs recur every 52 panels and 500 panels cover each pair at least
// nine times. Loop follows the parity of i, so even styles always go with Reset and odd ones with
// Reverse.
void BM_UIAnimationFrame(benchmark::State& state) {
    const int count = int(state.range(0));
    zb::Engine engine;
    zb::Object& canvas = zb::ui::canvas(engine);
    const AnimationCurve curve({{0, 0, 0, 3}, {0.7f, 1.1f, 0, 0}, {1, 1, 0, 0}});
    for (int i = 0; i < count; ++i) {
        zb::Image& panel = zb::ui::panel(canvas, "Panel", zb::Color::white(), 8);
        // A grid 40 wide: panel 499 is column 19, row 12, at x = -30, y = 300.
        zb::RectTransform::of(panel.object())
            .place({0.5f, 0.5f}, {float(i % 40) * 30 - 600, float(i / 40) * 50 - 300}, {24, 24});
        auto& a = panel.object().addComponent<UIAnimation>();
        a.type = UIAnimation::Type(i % 13);
        a.style = UIAnimation::Style(i % 4);
        a.animationCurve = curve;
        a.duration = 0.5f + float(i % 7) * 0.1f;
        a.loop = i % 2 ? UIAnimation::LoopType::Reverse : UIAnimation::LoopType::Reset;
        a.loopDelay = 0.05f;
        // Types with a record share from and to; Colour and the remaining type are filled through
        // their own members.
        if (auto* record = a.RecordFor(a.type)) {
            record->fromCurrent = true;
            record->to =
                a.type >= UIAnimation::Type::ScaleX && a.type <= UIAnimation::Type::ScaleZ ? 1.3f : 40;
        } else if (a.type == UIAnimation::Type::Colour) {
            a.colourAnim.to = zb::Color(1, 0.6f, 0.1f, 1);
        } else {
            a.alphaAnim.from = 1;
            a.alphaAnim.to = 0.2f;
        }
        a.playOnStart = true;
    }
    // One untimed frame comes first, so the count below sees the tweens after a frame has run.
    engine.frame(1.0f / 60);
    int running = 0;
    for (auto* a : engine.findComponents<UIAnimation>())
        running += a->IsPlaying() ? 1 : 0;
    for (auto _ : state)
        engine.frame(1.0f / 60);
    state.counters["running"] = double(running);
}
BENCHMARK(BM_UIAnimationFrame)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
