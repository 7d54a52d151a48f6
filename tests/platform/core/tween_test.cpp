/*
 * Drives tweens by stepping the engine in frames of fixed length and reads the results from the
 * object, a component or a callback. A tween is started through engine.tweens(), takes its delay,
 * ease and completion as chained calls, and advances only as frames run. The tests cover timing,
 * the completion callback, cancelling and the end values of the ease curves.
 */
#include "platform/core/engine.h"

#include <gtest/gtest.h>

using namespace zb;

namespace {
// A fade on an object reaches this component through AlphaTarget, so the test can read the alpha
// directly.
struct Fadeable : Component, AlphaTarget {
    float a = 1;
    float alpha() const override { return a; }
    void setAlpha(float v) override { a = v; }
};
} // namespace

TEST(TweenTest, MovesOverItsDurationAndCompletesOnce) {
    Engine engine;
    auto& o = engine.createObject("card");
    int completions = 0;
    engine.tweens().move(o, {10, 0, 0}, 0.5f).setOnComplete([&] { ++completions; });
    // 25 frames of 0.01 s are half of the 0.5 s, so a move without a set ease is at x = 5.
    for (int i = 0; i < 25; ++i)
        engine.frame(0.01f);
    EXPECT_NEAR(o.position().x, 5, 1e-3);
    // These 30 frames bring the total to 0.55 s, past the end, so a second completion or an
    // overshoot would show.
    for (int i = 0; i < 30; ++i)
        engine.frame(0.01f);
    EXPECT_NEAR(o.position().x, 10, 1e-5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine.tweens().count(), 0u);
}

TEST(TweenTest, DelayEaseValueAndFade) {
    Engine engine;
    auto& o = engine.createObject("o");
    auto& f = o.addComponent<Fadeable>();
    float seen = -1;
    engine.tweens().value(0, 100, 0.2f, [&](float v) { seen = v; }).setDelay(0.1f).setEase(Ease::InQuad);
    engine.tweens().fade(o, 0, 0.1f);
    for (int i = 0; i < 10; ++i)
        engine.frame(0.01f);
    EXPECT_LT(seen, 0.01f) << "nothing happens during the delay";
    EXPECT_NEAR(f.a, 0, 1e-5);
    for (int i = 0; i < 10; ++i)
        engine.frame(0.01f);
    // 0.2 s have run and 0.1 s was delay, so progress is 0.1 / 0.2 = 0.5, and 0.5 squared times
    // 100 is 25.
    EXPECT_NEAR(seen, 25, 1e-2) << "half way through an ease-in-quad is a quarter";
}

TEST(TweenTest, CancelWithAndWithoutCompletionAndWithTheObject) {
    Engine engine;
    auto& o = engine.createObject("o");
    int completions = 0;
    TweenId a = engine.tweens().scale(o, {2, 2, 2}, 1).setOnComplete([&] { ++completions; });
    TweenId b = engine.tweens().rotate(o, {0, 0, 90}, 1).setOnComplete([&] { ++completions; });
    engine.frame(0.1f);
    engine.tweens().cancel(a);
    // The true asks for the completion callback; the plain cancel above ends its tween without it,
    // hence one completion in total.
    engine.tweens().cancel(b, true);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(engine.tweens().isTweening(a));
    float scaleAtCancel = o.localScale().x;
    engine.frame(0.1f);
    EXPECT_FLOAT_EQ(o.localScale().x, scaleAtCancel);

    engine.tweens().move(o, {1, 1, 0}, 1).setOnComplete([&] { ++completions; });
    EXPECT_TRUE(engine.tweens().isTweening(o));
    engine.destroy(o);
    engine.frame(0.1f);
    // A step of 2 s is longer than the 1 s move, so a tween that outlived its object would
    // complete here.
    engine.frame(2);
    EXPECT_EQ(completions, 1) << "a destroyed object's tweens end silently";
}

TEST(TweenTest, EasesStartAtZeroAndEndAtOne) {
    for (int e = int(Ease::Linear); e <= int(Ease::OutBounce); ++e) {
        EXPECT_NEAR(ease(Ease(e), 0), 0, 1e-4) << e;
        EXPECT_NEAR(ease(Ease(e), 1), 1, 1e-4) << e;
    }
}
