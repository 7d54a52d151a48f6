// The interface tween on the headless clock: every type and style lands on its end value at its duration,
// delays and loops carry their time over exactly, stop and play restore the direction, run-time tweens
// replace their own kind only, and listeners may end animations in the middle of an update.
#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "tests/platform/ui/ui_harness.h"
#include "ui_anim/ui_animation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using zb::Color;
using zb::Object;
using zb::RectTransform;
using zb::Vec2;
using zb::Vec3;
using Type = UIAnimation::Type;
using Style = UIAnimation::Style;
using Loop = UIAnimation::LoopType;
using Space = UIAnimation::CoordinateSpace;
using State = UIAnimation::State;

// Frames of 1/64 s: binary fractions add up exactly, so "at its duration" means that very frame.
constexpr float kFrame = 1.0f / 64;

// Fixture for the tween tests: one harness, one image panel on its canvas, and two logs that the
// finish and loop-reversing signals append ids to. Tests make a tween either as a component
// through configured(), which starts at once and stays after its end, or through the static
// creators, whose tweens start on the next engine frame and are removed when they finish. Time
// moves only when frames() runs the engine, so each expected value follows from a count of frames.
struct Tween : ::testing::Test {
    zb::test::UiHarness h;
    Object* panel = nullptr;
    zb::Image* image = nullptr;
    std::vector<std::string> finished, reversing;

    // The panel rests at anchored (10, 20) with size 200 by 100, so a tween that reads its start
    // from the object finds values other than zero.
    void SetUp() override {
        h.engine.time().maximumDeltaTime = 100; // long frames reach the animations whole
        image = &zb::ui::panel(*h.canvas, "Panel", Color(1, 1, 1, 1));
        panel = &image->object();
        RectTransform::of(*panel).place({0.5f, 0.5f}, {10, 20}, {200, 100});
        h.step();
    }
    // With the default step, 16 frames are 0.25 s and 32 frames are 0.5 s. Tests also pass 0, to
    // let the engine start or remove things without any time going by, or one long step.
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            h.engine.frame(dt);
    }
    // The two logs belong to the fixture and grow for the whole test, so tests that count events
    // row by row clear them before each row.
    void listen(UIAnimation& a) {
        a.onAnimationFinished.connectForever([this](const std::string& id) { finished.push_back(id); });
        a.onLoopReversing.connectForever([this](const std::string& id) { reversing.push_back(id); });
    }
    // A scene-style animation on the panel, played at once.
    UIAnimation& configured(Type type, float from, float to, float duration) {
        // Adding the component directly, not through a static creator, is what makes this a
        // scene-style animation: it goes to Idle at its end and is neither removed nor replaced by
        // run-time tweens.
        auto& a = panel->addComponent<UIAnimation>();
        a.id = "configured";
        a.type = type;
        a.duration = duration;
        a.SetRange(from, to, Space::Anchored);
        // Connected before Play so that no event of the first pass can be missed.
        listen(a);
        // Play writes `from` to the object immediately, without waiting for a frame, so n frames
        // after this call are n full steps of the pass.
        a.Play();
        return a;
    }
    float anchoredX() const { return RectTransform::of(*panel).anchoredPosition().x; }
};

// The value a type animates, read straight from the object.
float read(Object& o, Type type) {
    // Colour is judged by its green channel alone, because create() varies only green. Alpha is
    // read through the canvas group without a null check, which holds because the alpha tween has
    // added the group by the time a test reads it.
    switch (type) {
    case Type::PositionX:
        return RectTransform::of(o).anchoredPosition().x;
    case Type::PositionY:
        return RectTransform::of(o).anchoredPosition().y;
    case Type::PositionZ:
        return o.localPosition().z;
    case Type::ScaleX:
        return o.localScale().x;
    case Type::ScaleY:
        return o.localScale().y;
    case Type::ScaleZ:
        return o.localScale().z;
    case Type::RotationX:
        return o.localEulerAngles().x;
    case Type::RotationY:
        return o.localEulerAngles().y;
    case Type::RotationZ:
        return o.localEulerAngles().z;
    case Type::SizeWidth:
        return RectTransform::of(o).size().x;
    case Type::SizeHeight:
        return RectTransform::of(o).size().y;
    case Type::Colour:
        return o.getComponent<zb::UiGraphic>()->color().g;
    case Type::Alpha:
        return o.getComponent<zb::CanvasGroup>()->alpha();
    }
    // NaN compares as false with everything, so a type without a case here fails any EXPECT_NEAR
    // made on it.
    return NAN;
}

// Returns a pointer because the position and rotation creators can refuse and return null, while
// the scale, size, colour and alpha creators return references. X and Y positions run in anchored
// space; Z and the rotations have to use local space, as their creators make nothing for an
// anchored one.
UIAnimation* create(Object& o, Type type, Style style, float from, float to, float duration) {
    switch (type) {
    case Type::PositionX:
        return UIAnimation::PositionX(o, style, from, to, duration, Space::Anchored);
    case Type::PositionY:
        return UIAnimation::PositionY(o, style, from, to, duration, Space::Anchored);
    case Type::PositionZ:
        return UIAnimation::PositionZ(o, style, from, to, duration, Space::Local);
    case Type::ScaleX:
        return &UIAnimation::ScaleX(o, style, from, to, duration);
    case Type::ScaleY:
        return &UIAnimation::ScaleY(o, style, from, to, duration);
    case Type::ScaleZ:
        return &UIAnimation::ScaleZ(o, style, from, to, duration);
    case Type::RotationX:
        return UIAnimation::RotateX(o, style, from, to, duration, Space::Local);
    case Type::RotationY:
        return UIAnimation::RotateY(o, style, from, to, duration, Space::Local);
    case Type::RotationZ:
        return UIAnimation::RotateZ(o, style, from, to, duration, Space::Local);
    case Type::SizeWidth:
        return &UIAnimation::SizeWidth(RectTransform::of(o), style, from, to, duration);
    case Type::SizeHeight:
        return &UIAnimation::SizeHeight(RectTransform::of(o), style, from, to, duration);
    case Type::Colour:
        // Green runs from `from` to `to`; red, blue and alpha stay 1.
        return &UIAnimation::Colour(*o.getComponent<zb::UiGraphic>(), style, Color(1, from, 1, 1),
                                    Color(1, to, 1, 1), duration);
    case Type::Alpha:
        return &UIAnimation::Alpha(o, style, from, to, duration);
    }
    // A type without a case ends up here, and the caller's ASSERT_TRUE stops the test before the
    // pointer is used.
    return nullptr;
}

// Runs 13 types with 4 styles, 52 tweens of 0.5 s, and looks at each after 16, 31 and 32 frames:
// half way, one frame short and exactly at the end.
TEST_F(Tween, EveryTypeAndStyleMovesByItsEasingAndEndsOnItsValueAtItsDuration) {
    struct Row {
        Type type;
        float from, to;
    };
    // Rotations stay inside 0..90 degrees so the Euler angles read back as written.
    const Row rows[] = {
        {Type::PositionX, -300, 100}, {Type::PositionY, 50, -250}, {Type::PositionZ, 0, 8},
        {Type::ScaleX, 0.2f, 1.4f},   {Type::ScaleY, 1, 0},        {Type::ScaleZ, 2, 1},
        {Type::RotationX, 10, 70},    {Type::RotationY, 80, 20},   {Type::RotationZ, 0, 45},
        {Type::SizeWidth, 40, 360},   {Type::SizeHeight, 300, 60}, {Type::Colour, 0, 1},
        {Type::Alpha, 1, 0.25f},
    };
    // The shares are those of cubic easing: 0.5 cubed is 0.125 for easing in, and 1 − 0.125 is
    // 0.875 for easing out.
    struct Easing {
        Style style;
        float atHalf; // share of the way at half time
    };
    // The custom curve overshoots to 1.25 at the middle and settles back on 1.
    const Easing easings[] = {{Style::Linear, 0.5f},
                              {Style::EaseIn, 0.125f},
                              {Style::EaseOut, 0.875f},
                              {Style::CustomCurve, 1.25f}};
    const AnimationCurve overshoot({{0, 0, 0, 0}, {0.5f, 1.25f, 0, 0}, {1, 1, 0, 0}});
    for (const Row& row : rows)
        for (const Easing& e : easings) {
            SCOPED_TRACE("type " + std::to_string(int(row.type)) + " style " + std::to_string(int(e.style)));
            // Each combination gets a fresh object, so no value left by an earlier tween can pass
            // for a result. A panel is used because the colour tween needs a graphic to work on.
            Object& o = zb::ui::panel(*h.canvas, "Target", Color(1, 1, 1, 1)).object();
            RectTransform::of(o).place({0.5f, 0.5f}, {0, 0}, {100, 100});
            UIAnimation* a = create(o, row.type, e.style, row.from, row.to, 0.5f);
            ASSERT_TRUE(a);
            // Set for every style, though only CustomCurve is expected to follow it. It is in time
            // because a run-time tween does not start before the next frame.
            a->animationCurve = overshoot;
            frames(1); // starts (at `from`) and moves one frame
            frames(15);
            // Example: PositionX from −300 to 100 with EaseIn is expected at −300 + 400 × 0.125 =
            // −250, and SizeWidth from 40 to 360 on the custom curve at 40 + 320 × 1.25 = 440,
            // beyond its end value.
            float expectedHalf = row.from + (row.to - row.from) * e.atHalf;
            // Alpha from 1 to 0.25 on the overshooting curve would reach 1 − 0.75 × 1.25 = 0.0625
            // at half time; being clamped, it is expected to rest on 0.25 instead.
            bool clamped = row.type == Type::Colour || row.type == Type::Alpha;
            if (clamped && e.atHalf > 1)
                expectedHalf = row.to; // colour and alpha never pass `to`
            // The tolerance grows with the distance, so a move over 400 units may be off by about
            // 0.4 and a fade over 0.75 by less than 0.002.
            EXPECT_NEAR(read(o, row.type), expectedHalf, 1e-3f * (1 + std::abs(row.to - row.from)));
            // 31 of the 32 frames have now run, so a tween that ends a frame early is caught by
            // the next checks.
            frames(15);
            EXPECT_TRUE(a->IsPlaying()) << "one frame before the end";
            if (!(clamped && e.style == Style::CustomCurve)) { // clamped colours already sit on `to`
                EXPECT_NE(read(o, row.type), row.to);
            }
            frames(1);
            EXPECT_NEAR(read(o, row.type), row.to, 1e-4f * (1 + std::abs(row.to)));
            // The tween is removed within its last frame, so from here on `a` must not be used;
            // the end value is read from the object.
            EXPECT_TRUE(o.getComponents<UIAnimation>().empty())
                << "a run-time tween removes itself when it ends";
            // A destroyed object goes at the end of a frame, so one more frame clears it away
            // before the next target is made.
            h.engine.destroy(o);
            frames(1);
        }
}

// Runs the same tween at two frame rates and compares positions at equal moments. The 48 samples
// span 4 s: 0.2 s of start delay, then cycles of 0.7 s out, 0.7 s back and 0.3 s of loop delay, so
// two cycles and part of a third are compared and any time lost at a boundary would add up.
TEST_F(Tween, MotionFollowsFrameTimeSoItIsTheSameAt60And144Hertz) {
    // Sampled every 1/12 s (5 frames at 60 Hz, 12 at 144 Hz) over a delayed, looping, eased tween.
    auto samples = [&](int framesPerSample) {
        Object& o = zb::ui::child(*h.canvas, "Rate");
        auto* a = UIAnimation::PositionX(o, Style::EaseOut, 0, 500, 0.7f, Space::Anchored);
        a->loop = Loop::Reverse;
        a->startDelay = 0.2f;
        a->loopDelay = 0.3f;
        std::vector<float> out;
        // 5 frames per sample give steps of 1/60 s and 12 give 1/144 s, so sample s falls at the
        // same time in both runs.
        float dt = 1.0f / (12.0f * float(framesPerSample));
        for (int s = 0; s < 48; ++s) {
            frames(framesPerSample, dt);
            out.push_back(RectTransform::of(o).anchoredPosition().x);
        }
        // A reversing loop does not end by itself, so the object is removed here to keep the
        // second run apart from the first.
        h.engine.destroy(o);
        frames(1);
        return out;
    };
    std::vector<float> at60 = samples(5), at144 = samples(12);
    // These steps are not binary fractions and their sums round differently, hence a tolerance of
    // 0.05 on a path of 500 units instead of equality.
    for (std::size_t i = 0; i < at60.size(); ++i)
        EXPECT_NEAR(at60[i], at144[i], 0.05f) << "sample " << i;
}

TEST_F(Tween, DelaysAndLoopsCarryTheirTimeOverExactly) {
    // The first fields set up the tween and the frames to feed it; the rest is the state expected
    // after the last of those frames. `delayTime` is the delay still to run, not the part already
    // spent.
    struct Row {
        const char* name;
        Loop loop;
        float startDelay, loopDelay;
        std::vector<float> frameTimes;
        // After the frames:
        float time, delayTime;
        bool inReverse;
        int finished, reversing;
    };
    // One 0.5 s pass from 0 to 400 (binary fractions throughout, so the sums are exact).
    const Row rows[] = {
        {"the start delay's last frame counts its rest",
         Loop::None,
         0.125f,
         0,
         {0.09375f, 0.09375f},
         0.0625f,
         0,
         false,
         0,
         0},
        {"a frame that ends the delay exactly moves nothing yet",
         Loop::None,
         0.125f,
         0,
         {0.125f},
         0,
         0,
         false,
         0,
         0},
        {"reset: the overshoot starts the next pass", Loop::Reset, 0, 0, {0.75f}, 0.25f, 0, false, 1, 0},
        {"reset: the overshoot is spent on the loop delay first",
         Loop::Reset,
         0,
         0.125f,
         {0.75f},
         0.125f,
         0,
         false,
         1,
         0},
        {"reset: a loop delay longer than the overshoot keeps its rest",
         Loop::Reset,
         0,
         0.5f,
         {0.625f},
         0,
         0.375f,
         false,
         1,
         0},
        {"reverse: turning back has no delay", Loop::Reverse, 0, 1, {0.625f}, 0.125f, 0, true, 0, 1},
        {"reverse: back at the start the loop delay follows",
         Loop::Reverse,
         0,
         1,
         {0.5f, 0.5f},
         0,
         1,
         false,
         1,
         1},
        {"reverse: the delay before the next cycle runs out",
         Loop::Reverse,
         0,
         1,
         {0.5f, 0.5f, 1.25f},
         0.25f,
         0,
         false,
         1,
         1},
        {"a very long frame completes one pass and carries at most one",
         Loop::Reset,
         0,
         0,
         {10},
         0.5f,
         0,
         false,
         1,
         0},
        {"and the next frame goes on from there", Loop::Reset, 0, 0, {10, kFrame}, kFrame, 0, false, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The logs are shared by all rows, and the counts checked below are for this row alone.
        finished.clear();
        reversing.clear();
        Object& o = zb::ui::child(*h.canvas, "Loop");
        auto* a = UIAnimation::PositionX(o, Style::Linear, 0, 400, 0.5f, Space::Anchored);
        a->loop = row.loop;
        a->startDelay = row.startDelay;
        a->loopDelay = row.loopDelay;
        listen(*a);
        // A run-time tween waits for its first engine frame; with a frame of zero length the
        // listed frame times count in full from the start of the tween.
        frames(1, 0); // starts it without moving
        for (float dt : row.frameTimes)
            frames(1, dt);
        EXPECT_FLOAT_EQ(a->time(), row.time);
        EXPECT_FLOAT_EQ(a->delayTime(), row.delayTime);
        EXPECT_EQ(a->isLoopInReverse(), row.inReverse);
        EXPECT_EQ(int(finished.size()), row.finished);
        EXPECT_EQ(int(reversing.size()), row.reversing);
        // The value shown is where the pass is: 0 → 400 forward, 400 → 0 on the way back.
        float share = a->time() / 0.5f;
        // Time also counts upwards on the way back. In the row that turns back after 0.625 s it is
        // 0.125, a share of 0.25, so the value is 400 × 0.75 = 300.
        float expected = row.inReverse ? 400 * (1 - share) : 400 * share;
        EXPECT_NEAR(RectTransform::of(o).anchoredPosition().x, expected, 1e-3f);
        h.engine.destroy(o);
        frames(1, 0);
    }
}

// With no duration, a share computed as time over duration could become 0/0, which is NaN. Each
// pass must instead complete in one frame, and a loop must still do no more than one pass per
// frame, or it would never leave the update.
TEST_F(Tween, AZeroDurationCompletesOnItsFirstFrameWithoutDividingByZero) {
    struct Row {
        Loop loop;
        // Reset finishes on each of the three frames. Reverse turns back on the first, finishes on
        // the second and turns back again on the third, so it finishes once.
        int finishedAfterThreeFrames;
    };
    for (Row row : {Row{Loop::None, 1}, Row{Loop::Reset, 3}, Row{Loop::Reverse, 1}}) {
        SCOPED_TRACE(int(row.loop));
        finished.clear();
        reversing.clear();
        Object& o = zb::ui::child(*h.canvas, "Instant");
        auto* a = UIAnimation::PositionX(o, Style::EaseIn, 5, 90, 0, Space::Anchored);
        a->loop = row.loop;
        listen(*a);
        frames(1);
        float x = RectTransform::of(o).anchoredPosition().x;
        EXPECT_FALSE(std::isnan(x));
        // Only the tween without a loop has a settled value here; for the loops the test asks
        // merely that the value is a number.
        if (row.loop == Loop::None) {
            EXPECT_FLOAT_EQ(x, 90);
        }
        frames(2);
        EXPECT_FALSE(std::isnan(RectTransform::of(o).anchoredPosition().x));
        EXPECT_EQ(int(finished.size()), row.finishedAfterThreeFrames) << "one pass a frame, never more";
        // Turning back counts as a completed pass too, so both kinds of loop give three events in
        // three frames: 3 + 0 for Reset and 1 + 2 for Reverse.
        EXPECT_EQ(int(finished.size() + reversing.size()), row.loop == Loop::None ? 1 : 3);
        h.engine.destroy(o);
        frames(1);
    }
}

// On the way back the animation has its `from` and `to` swapped, so Stop and Play both have to
// swap them again; otherwise the next run would go from 400 to 0.
TEST_F(Tween, StopKeepsTheValueAndRestoresFromAndToOfAReverseLoopOnItsWayBack) {
    auto& a = configured(Type::PositionX, 0, 400, 0.5f);
    // Setting the loop after Play is early enough, since it matters only when the first pass ends.
    a.loop = Loop::Reverse;
    // 32 frames reach 400 and the next 16 cover half of the return, which gives 200.
    frames(32 + 16); // there and half way back
    EXPECT_TRUE(a.isLoopInReverse());
    EXPECT_FLOAT_EQ(a.positionAnim.from, 400);
    EXPECT_NEAR(anchoredX(), 200, 1e-3f);
    a.Stop();
    EXPECT_EQ(a.state(), State::Idle);
    EXPECT_FALSE(a.isLoopInReverse());
    EXPECT_FLOAT_EQ(a.positionAnim.from, 0);
    EXPECT_FLOAT_EQ(a.positionAnim.to, 400);
    EXPECT_FLOAT_EQ(a.delayTime(), 0);
    frames(10);
    EXPECT_NEAR(anchoredX(), 200, 1e-3f) << "stopped where it was";
    // Play restarts from the very beginning, forward.
    a.Play();
    // Checked before any frame runs: Play itself puts the start value on the object.
    EXPECT_FLOAT_EQ(anchoredX(), 0);
    frames(16);
    EXPECT_NEAR(anchoredX(), 200, 1e-3f);
    // Playing again while on the way back also starts forward from the original `from`.
    frames(16 + 8);
    ASSERT_TRUE(a.isLoopInReverse());
    a.Play();
    EXPECT_FALSE(a.isLoopInReverse());
    EXPECT_FLOAT_EQ(a.positionAnim.from, 0);
    EXPECT_FLOAT_EQ(anchoredX(), 0);
}

// Pausing after 8 of 32 frames holds the value at 100. There is no resume, so the full 32 frames
// are needed again after Play.
TEST_F(Tween, PauseHoldsUntilPlayRestarts) {
    auto& a = configured(Type::PositionX, 0, 400, 0.5f);
    frames(8);
    a.Pause();
    float held = anchoredX();
    frames(20);
    EXPECT_FLOAT_EQ(anchoredX(), held);
    EXPECT_FALSE(a.IsPlaying());
    a.Play();
    EXPECT_FLOAT_EQ(anchoredX(), 0) << "no resume: a new start";
    frames(32);
    EXPECT_FLOAT_EQ(anchoredX(), 400);
    // A single entry shows that the pass broken off by the pause reported nothing.
    EXPECT_EQ(finished, std::vector<std::string>{"configured"});
    EXPECT_EQ(a.state(), State::Idle) << "scene-configured animations stay";
}

// Three animations share the panel: a scene one and a run-time one both on ScaleX, and a run-time
// one on ScaleY. A new run-time ScaleX tween may remove only the run-time ScaleX one.
TEST_F(Tween, ARunTimeTweenReplacesOnlyARunTimeTweenOfTheSameType) {
    auto& scene = panel->addComponent<UIAnimation>();
    scene.type = Type::ScaleX; // scene-configured: not replaced
    UIAnimation& first = UIAnimation::ScaleX(*panel, Style::Linear, 0, 2, 1);
    UIAnimation& height = UIAnimation::ScaleY(*panel, Style::Linear, 0, 2, 1);
    frames(4);
    // This overload has no `from`: 3 is the end value and 1 the duration.
    UIAnimation& second = UIAnimation::ScaleX(*panel, Style::Linear, 3, 1);
    // The state changes at once, but the component stays attached until the end of the frame,
    // which is why `first` can still be read here.
    EXPECT_EQ(first.state(), State::Destroyed);
    EXPECT_NE(scene.state(), State::Destroyed);
    EXPECT_TRUE(height.IsPlaying());
    frames(1);
    // The three left are the scene animation, the height tween and the new one.
    EXPECT_EQ(panel->getComponents<UIAnimation>().size(), 3u) << "the replaced one is gone";
    // The new one started from where the first had got to.
    EXPECT_NEAR(second.scaleAnim.from, 2 * 4 * kFrame, 1e-5f);
    EXPECT_TRUE(second.IsPlaying());
}

// A tween created without `from` reads it from the object when it starts, not when it is created,
// so changes made in between count.
TEST_F(Tween, RunTimeTweensStartFromTheValueTheObjectHasWhenTheyStart) {
    UIAnimation* a = UIAnimation::PositionY(*panel, Style::Linear, 300, 0.5f, Space::Anchored);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->state(), State::None) << "plays when the engine starts it";
    RectTransform::of(*panel).setAnchoredPosition({10, -100}); // moved after creation, before start
    frames(1);
    // The panel stood at y = 20 when the tween was created; −100 proves the later reading.
    EXPECT_FLOAT_EQ(a->positionAnim.from, -100);
    // Together with the starting frame this makes 32, the whole 0.5 s. The tween has then removed
    // itself, so the value is taken from the panel.
    frames(31);
    EXPECT_FLOAT_EQ(RectTransform::of(*panel).anchoredPosition().y, 300);
    // Looping run-time tweens stay.
    UIAnimation& pulse = UIAnimation::ScaleX(*panel, Style::Linear, 1, 1.2f, 0.25f);
    pulse.loop = Loop::Reverse;
    // A pass takes 16 frames, so 100 frames go through six turns, each of which would have removed
    // a tween that does not loop.
    frames(100);
    EXPECT_TRUE(pulse.IsPlaying());
}

// Both overloads are tried, with and without `from`. A refusal must return null and also leave no
// component behind on the panel.
TEST_F(Tween, CreatorsThatCannotWorkInAnchoredSpaceMakeNothing) {
    EXPECT_EQ(UIAnimation::PositionZ(*panel, Style::Linear, 1, 1, Space::Anchored), nullptr);
    EXPECT_EQ(UIAnimation::PositionZ(*panel, Style::Linear, 0, 1, 1, Space::Anchored), nullptr);
    EXPECT_EQ(UIAnimation::RotateX(*panel, Style::Linear, 1, 1, Space::Anchored), nullptr);
    EXPECT_EQ(UIAnimation::RotateY(*panel, Style::Linear, 0, 1, 1, Space::Anchored), nullptr);
    EXPECT_EQ(UIAnimation::RotateZ(*panel, Style::Linear, 1, 1, Space::Anchored), nullptr);
    EXPECT_TRUE(panel->getComponents<UIAnimation>().empty());
    // A scene-configured anchored rotation runs but changes nothing.
    auto& a = configured(Type::RotationZ, 0, 90, 0.25f);
    // 20 frames outlast the pass of 16, so the animation does end and reports it once even though
    // the angle never moved.
    frames(20);
    EXPECT_FLOAT_EQ(panel->localEulerAngles().z, 0);
    EXPECT_EQ(finished.size(), 1u);
    (void)a;
}

// The two types treat a missing component differently: colour refuses to play without a graphic,
// while alpha adds the canvas group it needs.
TEST_F(Tween, ColourNeedsAGraphicAndAlphaAddsACanvasGroup) {
    Object& bare = zb::ui::child(*h.canvas, "Bare");
    auto& colour = bare.addComponent<UIAnimation>();
    colour.type = Type::Colour;
    colour.Play();
    EXPECT_EQ(colour.state(), State::None);
    EXPECT_FALSE(colour.IsPlaying());
    // The refusal has to last: the engine's own frames must not start the animation later either.
    frames(5);
    EXPECT_EQ(colour.state(), State::None);

    ASSERT_EQ(bare.getComponent<zb::CanvasGroup>(), nullptr);
    UIAnimation& fade = UIAnimation::Alpha(bare, Style::Linear, 0.5f, 0.25f);
    EXPECT_FLOAT_EQ(fade.alphaAnim.from, 0) << "until the current alpha replaces it";
    frames(1);
    ASSERT_NE(bare.getComponent<zb::CanvasGroup>(), nullptr);
    // The added canvas group is fully opaque, so the start value changes from the placeholder 0 to
    // 1 on the first frame.
    EXPECT_FLOAT_EQ(fade.alphaAnim.from, 1);
    frames(16);
    EXPECT_FLOAT_EQ(bare.getComponent<zb::CanvasGroup>()->alpha(), 0.5f);

    image->setColor(Color(0.2f, 0.4f, 0.6f, 0.8f));
    UIAnimation& tint = UIAnimation::Colour(*image, Style::Linear, Color(1, 0, 0, 1), 0.25f);
    // White is a placeholder as well; the image's own colour takes its place when the tween
    // starts.
    EXPECT_EQ(tint.colourAnim.from, Color::white());
    frames(1);
    EXPECT_EQ(tint.colourAnim.from, Color(0.2f, 0.4f, 0.6f, 0.8f));
    frames(16);
    Color c = image->color();
    EXPECT_NEAR(c.r, 1, 1e-6f);
    EXPECT_NEAR(c.g, 0, 1e-6f);
    EXPECT_NEAR(c.b, 0, 1e-6f);
    EXPECT_NEAR(c.a, 1, 1e-6f);
}

// A listener runs inside the update of the animation that calls it, so it can remove that
// animation, its neighbour or the whole object while they are being worked on. Each row does one
// such thing at the end of a pass and then checks who is left.
TEST_F(Tween, ListenersMayEndAnimationsInTheMiddleOfAnUpdate) {
    using Act = std::function<void(UIAnimation & self, UIAnimation & other, Object & owner, zb::Engine&)>;
    struct Row {
        const char* name;
        Loop loop;
        Act act; // what a listener of the first animation does when its pass ends
        bool objectGoes;
        bool selfStays, otherStays;    // after the frame, when the object stays
        // Idle suits an animation that was stopped. The row that destroys the other one expects
        // Active, because its own Reset loop carries on.
        State selfState = State::Idle; // when it stays
    };
    const Row rows[] = {
        {"destroys itself", Loop::Reset,
         [](UIAnimation& s, UIAnimation&, Object&, zb::Engine&) { s.Destroy(); }, false, false, true},
        {"destroys the other", Loop::Reset,
         [](UIAnimation&, UIAnimation& o, Object&, zb::Engine&) { o.Destroy(); }, false, true, false,
         State::Active},
        {"destroys every animation", Loop::Reverse,
         [](UIAnimation&, UIAnimation&, Object& owner, zb::Engine&) {
             UIAnimation::DestroyAllUIAnimations(owner);
         },
         false, false, false},
        {"destroys the object", Loop::Reset,
         [](UIAnimation&, UIAnimation&, Object& owner, zb::Engine& e) { e.destroy(owner); }, true, false,
         false},
        {"stops itself", Loop::Reset, [](UIAnimation& s, UIAnimation&, Object&, zb::Engine&) { s.Stop(); },
         false, true, true},
        {"replaces itself with a new tween of its type", Loop::None,
         [](UIAnimation&, UIAnimation&, Object& owner, zb::Engine&) {
             UIAnimation::PositionX(owner, Style::Linear, -50, 0.5f, Space::Anchored);
         },
         false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Object& owner = zb::ui::child(*h.canvas, "Owner");
        auto* self = UIAnimation::PositionX(owner, Style::Linear, 0, 100, 0.25f, Space::Anchored);
        self->loop = row.loop;
        // At 10 s it outlasts the 57 frames of a row, so if it is missing or not playing, the
        // listener caused it and not its natural end.
        UIAnimation& other = UIAnimation::ScaleX(owner, Style::Linear, 1, 2, 10);
        frames(1);
        int calls = 0;
        zb::Engine& engine = h.engine;
        // Acts on the first call only, since a loop that goes on calls again at later passes.
        // `self` is captured by value because it is a local pointer, the rest by reference.
        auto react = [&, self](const std::string&) {
            if (++calls == 1)
                row.act(*self, other, owner, engine);
        };
        // Both signals are connected because the first pass ends with a different one in each
        // case: a Reverse loop reports reversing, while Reset and no loop report finished.
        self->onAnimationFinished.connectForever(react);
        self->onLoopReversing.connectForever(react);
        frames(16); // the pass ends in here; what was destroyed goes at the end of that frame
        EXPECT_EQ(calls, 1);
        // When the object is gone, `owner`, `self` and `other` refer to nothing, so this branch
        // asks the engine by name and touches none of them.
        if (row.objectGoes) {
            EXPECT_EQ(h.engine.find("Owner"), nullptr);
        } else {
            auto alive = owner.getComponents<UIAnimation>();
            // Only addresses are compared, because `self` may already be gone; it is dereferenced
            // further down only once it was found among the living.
            bool selfAlive = std::find(alive.begin(), alive.end(), self) != alive.end();
            bool otherAlive = std::find(alive.begin(), alive.end(), &other) != alive.end();
            EXPECT_EQ(selfAlive, row.selfStays);
            EXPECT_EQ(otherAlive, row.otherStays);
            if (otherAlive) {
                EXPECT_TRUE(other.IsPlaying());
            }
            if (selfAlive) {
                EXPECT_EQ(self->state(), row.selfState);
            }
        }
        // 40 more frames are enough for two further passes of a loop that is still running, so a
        // stray call from a removed or stopped animation would show.
        frames(40);
        if (row.selfState != State::Active) {
            EXPECT_EQ(calls, 1) << "nothing more from a removed or stopped animation";
        }
        // Looked up by name because the listener may have destroyed the object already. Removing
        // it here also ends the calls to `react`, which refers to locals of this iteration.
        if (Object* left = h.engine.find("Owner"))
            h.engine.destroy(*left);
        frames(1);
    }
}

// Ids need not be unique: a lookup returns every match in the order the components were added.
TEST_F(Tween, AnimationsAreFoundByIdInComponentOrder) {
    auto& a = panel->addComponent<UIAnimation>();
    auto& b = panel->addComponent<UIAnimation>();
    auto& c = panel->addComponent<UIAnimation>();
    a.id = "pulse";
    b.id = "slide";
    c.id = "pulse";
    EXPECT_EQ(UIAnimation::GetUIAnimations(*panel, "pulse"), (std::vector<UIAnimation*>{&a, &c}));
    EXPECT_TRUE(UIAnimation::GetUIAnimations(*panel, "none").empty());
    UIAnimation::DestroyAllUIAnimations(*panel);
    // The destroyed animations are still attached until the next frame, yet the lookup already
    // leaves them out.
    EXPECT_TRUE(UIAnimation::GetUIAnimations(*panel, "pulse").empty());
    EXPECT_EQ(b.state(), State::Destroyed);
    b.Play(); // final: nothing happens
    EXPECT_EQ(b.state(), State::Destroyed);
    frames(1);
    EXPECT_TRUE(panel->getComponents<UIAnimation>().empty());
}

} // namespace
