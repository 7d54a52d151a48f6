// Input latency: every control shows the effect of a mouse or key event in the frame that takes the event
// in (the engine reads input at the start of a frame and draws at its end), so the delay is zero frames,
// within the one frame allowed. Each case injects an event, then runs frames one by one and counts how many
// frames pass before the state that the frame draws has changed.
#include "table_rig.h"

#include <functional>
#include <iostream>

using rig::Rig;
using zb::Vec2;
using zb::Vec3;

namespace {

// Frames run from the injection until `changed` holds (1 = the first frame shows it).
int framesUntil(Rig& r, const std::function<void()>& inject, const std::function<bool()>& changed,
                int limit = 10) {
    inject();
    for (int n = 1; n <= limit; ++n) {
        r.frame();
        if (changed())
            return n;
    }
    return limit + 1;
}

void report(const char* what, int frames) {
    // The figure the issue asks for: frames after the event's own frame before it shows.
    std::cout << "input latency " << what << ": " << frames - 1 << " frames\n";
}

TEST(InputLatency, DragTurnShowsInTheEventsFrame) {
    Rig r;
    r.frame(2);
    Vec2 p = r.screen(Vec3{-1, -2.2f, 0});
    r.input.injectMouseMove(p);
    r.input.injectMouseDown(p);
    r.frame();
    p.x += 20;
    r.input.injectMouseMove(p);
    r.frame(); // the drag's first frame turns nothing, by rule
    int worst = 0;
    for (int i = 0; i < 5; ++i) {
        float before = r.cueAngle();
        Vec3 lineEnd = r.line->position(1);
        int n = framesUntil(
            r,
            [&] {
                r.input.injectMouseMove(p += Vec2{15, 0});
            },
            [&] { return r.cueAngle() != before && r.line->position(1) != lineEnd; });
        EXPECT_EQ(n, 1) << "move " << i << ": the cue and its guide line in the same frame";
        EXPECT_EQ(r.aim->lastTurnFrame(), r.engine.time().frameCount);
        worst = std::max(worst, n);
    }
    report("drag turn", worst);
}

TEST(InputLatency, KeyAndWheelTurnShowInTheEventsFrame) {
    Rig r;
    r.frame(2);
    float before = r.cueAngle();
    int key = framesUntil(
        r, [&] { r.input.injectKeyPress(zb::Key::Left); }, [&] { return r.cueAngle() != before; });
    EXPECT_EQ(key, 1);
    r.frame(2);
    before = r.cueAngle();
    int wheel = framesUntil(
        r,
        [&] {
            r.input.injectWheel({0, 1});
        },
        [&] { return r.cueAngle() != before; });
    EXPECT_EQ(wheel, 1);
    report("arrow key", key);
    report("mouse wheel", wheel);
}

TEST(InputLatency, PowerHandleFollowsInTheEventsFrame) {
    Rig r;
    r.frame();
    r.shotBar->ShowShotBar();
    r.frame();
    Vec2 p = r.screen(Vec3{-7.5f, 2.0f, 0});
    float before = r.handle->position().y;
    int down = framesUntil(
        r,
        [&] {
            r.input.injectMouseMove(p);
            r.input.injectMouseDown(p);
        },
        [&] { return r.handle->position().y != before; });
    EXPECT_EQ(down, 1);
    int worst = down;
    for (int i = 0; i < 5; ++i) {
        before = r.handle->position().y;
        int n = framesUntil(
            r,
            [&] {
                r.input.injectMouseMove(p -= Vec2{0, 30});
            },
            [&] { return r.handle->position().y != before; });
        EXPECT_EQ(n, 1) << i;
        worst = std::max(worst, n);
    }
    bool shot = false;
    int release = framesUntil(
        r, [&] { r.input.injectMouseUp(p); },
        [&] {
            shot = r.controller->startShoot || r.controller->strikes > 0;
            return shot;
        });
    EXPECT_EQ(release, 1) << "the release requests the shot in its own frame";
    report("power pull", worst);
    report("power release", release);
}

TEST(InputLatency, CueBallInHandFollowsInTheEventsFrame) {
    Rig r;
    r.frame();
    r.balls->CUE_DROP = true;
    Vec2 p = r.screen(r.cueBall->position());
    r.input.injectMouseMove(p);
    r.input.injectMouseDown(p);
    r.frame();
    int worst = 0;
    for (int i = 0; i < 4; ++i) {
        Vec3 before = r.cueBall->position();
        int n = framesUntil(
            r,
            [&] {
                r.input.injectMouseMove(p -= Vec2{8, 0});
            },
            [&] { return r.cueBall->position() != before; });
        EXPECT_EQ(n, 1) << i;
        worst = std::max(worst, n);
    }
    report("cue ball in hand", worst);
}

} // namespace
