#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/realtime_runner.h"
#include "platform/render/recording_device.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/text_style.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace zb {
namespace {

class QuitAfter : public Component {
public:
    int frames = 0, quitCalls = 0, limit = 5;
    void update() override {
        if (++frames == limit)
            engine().quit();
    }
    void onApplicationQuit() override { ++quitCalls; }
};

TEST(RunnerTest, RunsFramesInRealTimeUntilQuit) {
    Engine engine;
    auto& q = engine.createObject("q").addComponent<QuitAfter>();
    RealtimeRunner runner(engine, nullptr);
    runner.setMaxFrameRate(200);
    runner.run();
    EXPECT_EQ(q.frames, 5);
    EXPECT_EQ(q.quitCalls, 1);
    // Frames are paced, not spun: a tenth of a second at a 200 Hz cap is about 20 frames.
    Engine other;
    RealtimeRunner paced(other, nullptr);
    paced.setMaxFrameRate(200);
    std::uint64_t n = paced.runFor(0.1);
    EXPECT_GE(n, 5u);
    EXPECT_LE(n, 25u);
}

// A caption that moves one pixel every frame while `moving`.
class Mover : public Component {
public:
    bool moving = true;
    void update() override {
        if (moving)
            object().setPosition(object().position() + Vec3{0.01f, 0, 0});
    }
};

class Box : public Renderer {
public:
    Box() { setSpace(RenderSpace::Screen); }
    void draw(Painter& p, const RenderView&) override {
        Vec3 at = object().position();
        p.drawText("Play", {10 + at.x * 100, 10, 200, 40}, TextStyle{});
    }
};

// A real 320x200 window drawing a caption box, run by a runner capped at 60 frames a second; skipped
// without a display.
class WindowRunnerTest : public ::testing::Test {
protected:
    Engine engine;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<RealtimeRunner> runner;
    Object* caption = nullptr;

    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "needs a display";
        log::setQuiet(true);
        render = std::make_unique<RenderSystem>(
            RenderOptions{.backend = RenderBackend::Window, .width = 320, .height = 200});
        log::setQuiet(false);
        if (render->backend() != RenderBackend::Window)
            GTEST_SKIP() << "no window could open";
        engine.addSystem(*render);
        caption = &engine.createObject("caption");
        caption->addComponent<Box>();
        runner = std::make_unique<RealtimeRunner>(engine, render.get());
        runner->setMaxFrameRate(60); // whatever the display's rate
    }
    void TearDown() override {
        runner.reset();
        if (render)
            engine.removeSystem(*render);
    }
};

// A window whose picture does not change slows to the idle pace; as soon as something moves again the
// frames follow the display.
TEST_F(WindowRunnerTest, AStillWindowRunsAtTheIdlePaceAndMotionBringsTheDisplayPaceBack) {
    auto& mover = caption->addComponent<Mover>();
    mover.moving = false;
    runner->runFor(1.0); // the window opens and settles into the idle pace
    std::uint64_t still = runner->runFor(1.0);
    mover.moving = true;
    std::uint64_t moving = runner->runFor(1.0);
    EXPECT_LE(still, std::uint64_t(RealtimeRunner::kIdleFrameRate * 1.5 + 1));
    EXPECT_GE(moving, 3 * still) << "still " << still << ", moving " << moving;
}

// A routine that waits on the clock again and again while nothing on screen changes: the idle pace must not
// stretch its waits (a start-up that waits one second before its menu would otherwise come up to an idle
// frame late).
class Ticker : public Component {
public:
    int ticks = 0;
    void start() override { startRoutine(tick()); }

private:
    Routine tick() {
        for (int i = 0; i < 10; ++i) {
            co_await seconds(0.05);
            ++ticks;
        }
    }
};

TEST_F(WindowRunnerTest, IdleFramesStillComeWhenARoutineIsDue) {
    runner->runFor(1.0); // settles into the idle pace
    auto& ticker = engine.createObject("ticker").addComponent<Ticker>();
    // Ten waits of 0.05 s take half a second on time; held to the idle pace they would take two.
    runner->runFor(1.5);
    EXPECT_EQ(ticker.ticks, 10);
}

class Caption : public Renderer {
public:
    Caption() { setSpace(RenderSpace::Screen); }
    void draw(Painter& p, const RenderView&) override { p.drawText("Play", {10, 10, 200, 40}, TextStyle{}); }
};

TEST(HeadlessTest, DrawsNothingButRecordsTexts) {
    Engine engine;
    RenderSystem render{RenderOptions{.backend = RenderBackend::Headless, .width = 800, .height = 600}};
    engine.addSystem(render);
    EXPECT_EQ(render.screenSize(), (Vec2{800, 600}));
    EXPECT_EQ(render.rendererName(), "headless");
    engine.createObject("caption").addComponent<Caption>();
    engine.frame(0.016f);
    auto& device = dynamic_cast<RecordingDevice&>(render.device());
    EXPECT_TRUE(device.showsText("Play"));
    EXPECT_FALSE(render.readPixels());
    EXPECT_FALSE(render.saveScreenshot(engine, "/tmp/never.png"));
    render.setScreenSize(1024, 768);
    EXPECT_EQ(render.screenWidth(), 1024);
}

TEST(HeadlessTest, AWindowWithoutADisplayFallsBackToHeadless) {
    const char* old = std::getenv("DISPLAY");
    std::string saved = old ? old : "";
    setenv("DISPLAY", ":987", 1); // no such display
    setenv("SDL_VIDEODRIVER", "x11", 1);
    log::setQuiet(true);
    {
        RenderSystem render{RenderOptions{.backend = RenderBackend::Window}};
        EXPECT_EQ(render.backend(), RenderBackend::Headless);
        EXPECT_EQ(render.screenWidth(), 1280);
    }
    log::setQuiet(false);
    unsetenv("SDL_VIDEODRIVER");
    if (old)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

} // namespace
} // namespace zb
