/*
 * Checks the engine's routines, coroutines that a component starts and the engine resumes at a
 * chosen point of a frame, together with delayed calls by name. A routine runs at once to its
 * first wait, and after that engine.frame moves it on, so the tests advance in small frames and
 * count or log what has run. Many bodies are lambdas that capture by reference; a coroutine reads
 * captures through the lambda object, so that object must live as long as its routine can be
 * resumed. The last test asks how long it is to the next timed wake.
 */
#include "platform/core/engine.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace zb;

namespace {
// Has no behaviour of its own; routines and delayed calls need a component as their owner.
struct Host : Component {};

struct RoutineTest : ::testing::Test {
    Engine engine;
    // Built from engine, so it has to stay declared after it.
    Host& host = engine.createObject("host").addComponent<Host>();
    std::vector<std::string> log;
    void frames(int n, float dt = 0.01f) {
        for (int i = 0; i < n; ++i)
            engine.frame(dt);
    }
};

// log is held by reference across the wait and must outlive the routine, while s is copied into
// the coroutine.
Routine waitSeconds(std::vector<std::string>& log, double s) {
    log.push_back("begin");
    co_await seconds(s);
    log.push_back("after");
}
} // namespace

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceAndWakesAfterTheGameTime) {
    host.startRoutine(waitSeconds(log, 0.05));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    frames(4); // 0.04 s
    EXPECT_EQ(log.size(), 1u);
    frames(1);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    auto real = [&]() -> Routine {
        co_await realSeconds(0.05);
        log.push_back("real");
    };
    host.startRoutine(waitSeconds(log, 0.05));
    host.startRoutine(real());
    // Five frames are 0.05 s of real time but 0.025 s of game time, so only the real wait is over;
    // ten frames make the 0.05 game seconds.
    engine.time().timeScale = 0.5f;
    frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "real"}));
    frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "real", "after"}));
}

TEST_F(RoutineTest, FrameAndPhysicsStepWaits) {
    int frameTicks = 0, stepTicks = 0;
    auto perFrame = [&]() -> Routine {
        for (;;) {
            co_await nextFrame();
            ++frameTicks;
        }
    };
    auto perStep = [&]() -> Routine {
        for (;;) {
            co_await physicsStep();
            ++stepTicks;
        }
    };
    host.startRoutine(perFrame());
    host.startRoutine(perStep());
    // The first 0.05 s take 2 steps and leave 0.01, the next 0.06 take 3, and the last 0.05 take 2
    // again.
    frames(3, 0.05f); // 0.15 s: 7 steps of 0.02 (with the 8-step cap never reached)
    EXPECT_EQ(frameTicks, 3);
    EXPECT_EQ(stepTicks, 7);
}

TEST_F(RoutineTest, AZeroWaitStillYieldsOneFrame) {
    int n = 0;
    auto r = [&]() -> Routine {
        // If this did not suspend, a loop around a zero wait would spin inside startRoutine
        // without ever returning.
        co_await seconds(0);
        ++n;
    };
    host.startRoutine(r());
    EXPECT_EQ(n, 0);
    frames(1);
    EXPECT_EQ(n, 1);
}

TEST_F(RoutineTest, WaitUntilAndAwaitAnotherRoutine) {
    bool gate = false;
    auto child = [&]() -> Routine {
        log.push_back("child begins");
        co_await until([&] { return gate; });
        log.push_back("child ends");
    };
    auto parent = [&]() -> Routine {
        // The child starts within the parent's own first run, so its first entry is logged before
        // any frame. The parent resumes once the child has returned.
        co_await child();
        log.push_back("parent goes on");
        co_await endOfFrame();
        log.push_back("end of frame");
    };
    host.startRoutine(parent());
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"child begins"}));
    gate = true;
    // One frame carries the whole chain: the condition holds, the child returns, the parent goes
    // on and its end-of-frame wait is met as well.
    frames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"child begins", "child ends", "parent goes on", "end of frame"}));
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, StopByHandleByNameAndWithTheOwner) {
    int ticks = 0;
    auto loop = [&]() -> Routine {
        for (;;) {
            co_await nextFrame();
            ++ticks;
        }
    };
    RoutineId a = host.startRoutine(loop(), "A");
    host.startRoutine(loop(), "B");
    auto& other = engine.createObject("other").addComponent<Host>();
    other.startRoutine(loop(), "B");
    // Each live loop adds one tick per frame: three loops give 3, two more ticks without a give 5,
    // and the other component's loop alone gives 6.
    frames(1);
    EXPECT_EQ(ticks, 3);
    host.stopRoutine(a);
    frames(1);
    EXPECT_EQ(ticks, 5);
    host.stopRoutine("B"); // only this component's routine of that name
    frames(1);
    EXPECT_EQ(ticks, 6);
    other.object().setActive(false); // routines end with their object's activity
    frames(1);
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndLocalsAreReleased) {
    auto guard = std::make_shared<int>(1);
    auto selfStop = [&](std::shared_ptr<int> held) -> Routine {
        co_await nextFrame();
        // Called from inside the routine it stops. The body runs on to its next wait and is not
        // resumed from there.
        host.stopRoutine("self");
        co_await nextFrame();
        log.push_back("never");
        (void)held;
    };
    host.startRoutine(selfStop(guard), "self");
    // One owner is the test, the other the parameter stored in the coroutine; the count returns to
    // 1 only when the coroutine itself is destroyed.
    EXPECT_EQ(guard.use_count(), 2);
    frames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(guard.use_count(), 1);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAndInvokes) {
    int ticks = 0;
    auto loop = [&]() -> Routine {
        for (;;) {
            co_await nextFrame();
            ++ticks;
        }
    };
    host.startRoutine(loop());
    // Due well within the ten frames below: had it survived its owner, ticks would be 101.
    host.invoke("Later", 0.05f, [&] { ticks += 100; });
    engine.destroy(host.object());
    frames(10);
    EXPECT_EQ(ticks, 1) << "runs in the frame it is destroyed in, then ends";
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, DelayedCallsByName) {
    int calls = 0, repeats = 0;
    host.invoke("Once", 0.03f, [&] { ++calls; });
    host.invoke("Cancelled", 0.03f, [&] { calls += 10; });
    // First due at 0.02 s and then every 0.02 s, so by 0.10 s it has run at 0.02, 0.04, 0.06, 0.08
    // and 0.10.
    host.invokeRepeating("Tick", 0.02f, 0.02f, [&] { ++repeats; });
    EXPECT_TRUE(host.isInvoking("Once"));
    host.cancelInvoke("Cancelled");
    EXPECT_FALSE(host.isInvoking("Cancelled"));
    frames(2);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(host.isInvoking("Once"));
    frames(7); // 0.10 s in all
    EXPECT_EQ(repeats, 5);
    // Without a name it cancels what is pending on the component; otherwise the next five frames
    // would bring two more repeats.
    host.cancelInvoke();
    frames(5);
    EXPECT_EQ(repeats, 5);
}

// What an idle frame loop sleeps until: the first routine, delayed call or delayed destruction due on a
// clock, in real seconds (game time runs at the time scale).
TEST_F(RoutineTest, TheNextTimedWakeIsTheEarliestClockWaitInRealSeconds) {
    // These lambdas capture nothing, and s is a parameter copied into the coroutine, so the
    // routines do not depend on the lambda objects.
    auto realWait = [](double s) -> Routine { co_await realSeconds(s); };
    auto gameWait = [](double s) -> Routine { co_await seconds(s); };
    auto untilForever = []() -> Routine { co_await until([] { return false; }); };
    struct Case {
        const char* name;
        float timeScale;
        std::function<void(Engine&, Host&)> arrange;
        double expected;
    };
    const double never = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"nothing waits", 1, [](Engine&, Host&) {}, never},
        {"a frame or a condition is no clock wait", 1,
         [&](Engine&, Host& h) {
             h.startRoutine(untilForever());
             // The lambda is a temporary that is gone after this statement, which works only
             // because it captures nothing.
             h.startRoutine([]() -> Routine { co_await nextFrame(); }());
         },
         never},
        {"game seconds", 1, [&](Engine&, Host& h) { h.startRoutine(gameWait(0.5)); }, 0.5},
        {"game seconds at half speed take twice as long", 0.5,
         [&](Engine&, Host& h) { h.startRoutine(gameWait(0.5)); }, 1.0},
        {"real seconds ignore the time scale", 0.5,
         [&](Engine&, Host& h) {
             // At half speed these 0.5 game seconds take 1.0 real second, so the real wait of 0.3
             // comes first.
             h.startRoutine(gameWait(0.5));
             h.startRoutine(realWait(0.3));
         },
         0.3},
        {"stopped game time leaves only real waits", 0,
         [&](Engine&, Host& h) { h.startRoutine(gameWait(0.1)); }, never},
        {"a delayed call", 1,
         [&](Engine&, Host& h) {
             h.startRoutine(gameWait(0.5));
             h.invoke("later", 0.2f, [] {});
         },
         0.2},
        {"a cancelled delayed call does not count", 1,
         [&](Engine&, Host& h) {
             h.invoke("later", 0.2f, [] {});
             h.cancelInvoke("later");
         },
         never},
        {"a delayed destruction", 1, [&](Engine& e, Host&) { e.destroy(e.createObject("doomed"), 0.4f); },
         0.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        Host& h = e.createObject("host").addComponent<Host>();
        e.time().timeScale = c.timeScale;
        c.arrange(e, h);
        // Infinity needs its own comparison: the difference of two infinities is NaN, which no
        // tolerance accepts.
        if (c.expected == never) {
            EXPECT_EQ(e.secondsToNextTimedWork(), never);
        } else {
            EXPECT_NEAR(e.secondsToNextTimedWork(), c.expected, 1e-6);
            // The finite waits in the table are all longer than 0.1 s, so none ends in this frame;
            // a new case must keep to that. At half speed 0.05 game seconds pass, and the 0.45
            // left take 0.9 real seconds.
            e.frame(0.1f); // a tenth of a second later (real time)
            double left = c.expected - 0.1;
            EXPECT_NEAR(e.secondsToNextTimedWork(), left, 1e-5);
        }
    }
}
