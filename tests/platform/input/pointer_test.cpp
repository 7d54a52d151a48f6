/*
 * Feeds mouse input into the input system and checks which object hears which pointer event.
 * Injected input waits until the next engine frame, when the system asks its hit testers what lies
 * under the pointer and calls the handlers on the object found. Two fake testers stand for the
 * world and the interface, and a recording component keeps the calls as words in order. Most
 * checks therefore inject, run a frame and compare the recorded list.
 */
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace zb {
namespace {

// Records the pointer events its object gets.
class Recorder : public Component, public PointerHandler, public ScrollHandler {
public:
    Recorder() = default;
    // Copies the Component part alone, so a copied object starts with an empty log instead of its
    // source's events.
    Recorder(const Recorder& other) : Component(other) {}
    std::vector<std::string> log;
    Vec2 lastDragDelta;
    void onPointerDown(const PointerEvent&) override { log.push_back("down"); }
    void onPointerDrag(const PointerEvent& e) override {
        log.push_back("drag");
        lastDragDelta = e.delta;
    }
    void onPointerUp(const PointerEvent&) override { log.push_back("up"); }
    void onPointerClick(const PointerEvent&) override { log.push_back("click"); }
    void onPointerEnter(const PointerEvent&) override { log.push_back("enter"); }
    void onPointerExit(const PointerEvent&) override { log.push_back("exit"); }
    void onScroll(const PointerEvent&, Vec2 wheel) override {
        // The wheel amount is cut to a whole number so that the text is easy to compare: -3.0
        // gives "scroll -3".
        log.push_back("scroll " + std::to_string(int(wheel.y)));
    }
};

// World hits: circles on the z = 0 plane, found along the camera's ray (as a physics ray cast would).
class DiscTester : public PointerHitTester {
public:
    struct Disc {
        Object* object;
        Vec2 centre;
        float radius;
    };
    std::vector<Disc> discs;
    std::optional<Ray> lastRay;
    int asked = 0;
    std::optional<PointerHit> hit(const PointerQuery& q) override {
        ++asked;
        // Stored before the early return, so a query without a ray leaves lastRay empty.
        lastRay = q.ray;
        // A ray almost parallel to the plane would divide by nearly zero below.
        if (!q.ray || std::abs(q.ray->direction.z) < 1e-6f)
            return std::nullopt;
        // Solves origin.z + t * direction.z = 0. From the camera at z = -10 with direction z = 1,
        // t is 10.
        float t = -q.ray->origin.z / q.ray->direction.z;
        Vec3 p = q.ray->at(t);
        for (auto& d : discs)
            if ((p.xy() - d.centre).length() <= d.radius)
                return PointerHit{d.object, p, t, false};
        return std::nullopt;
    }
};

// Screen hits: rectangles in pixels, as interface widgets are.
class RectTester : public PointerHitTester {
public:
    std::vector<std::pair<Object*, Rect>> rects;
    std::optional<PointerHit> hit(const PointerQuery& q) override {
        // The first rectangle that contains the point wins, so the order of insertion decides
        // overlaps.
        for (auto& [o, r] : rects)
            if (r.contains(q.screenPoint))
                return PointerHit{o, Vec3{q.screenPoint.x, q.screenPoint.y, 0}, 0, true};
        return std::nullopt;
    }
};

class PointerTest : public ::testing::Test {
protected:
    Engine engine;
    InputSystem input;
    DiscTester world;
    RectTester ui;
    Camera* camera = nullptr;
    Object* ball = nullptr;
    Recorder* ballLog = nullptr;

    void SetUp() override {
        engine.addSystem(input);
        Object& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.setPosition({0, 0, -10});
        camera = &cam.addComponent<Camera>();
        // A fixed size keeps the pixel numbers independent of any real window: 720 pixels at 72
        // per unit show 10 units of height.
        camera->overrideScreenSize(Vec2{1280, 720}); // 72 pixels per unit
        ball = &engine.createObject("CueBall");
        ball->setPosition({1, 1, 0});
        ballLog = &ball->addComponent<Recorder>();
        // The disc is a separate record of where the ball can be hit; moving the ball object does
        // not move it.
        world.discs.push_back({ball, {1, 1}, 0.5f});
        input.addHitTester(world, 0);
        // The tester added with 100 is preferred to the one added with 0, so interface hits hide
        // world hits.
        input.addHitTester(ui, 100);
    }
    void frame() { engine.frame(1.0f / 60); }
    Vec2 screenOf(Vec2 worldPoint) {
        return camera->worldToScreenPoint({worldPoint.x, worldPoint.y, 0}).xy();
    }
};

TEST_F(PointerTest, PressDragReleaseOnAnObject) {
    input.injectMouseMove(screenOf({1, 1}));
    frame();
    EXPECT_EQ(ballLog->log, std::vector<std::string>{"enter"});
    EXPECT_EQ(input.hoveredObject(), ball);
    ASSERT_TRUE(world.lastRay);
    // The ray starts at the pointer's own x, not at the camera's x of 0, as an orthographic view
    // requires.
    EXPECT_NEAR(world.lastRay->origin.x, 1, 1e-4f);

    input.injectMouseDown(screenOf({1, 1}));
    frame();
    input.injectMouseMove(screenOf({1.2f, 1}));
    frame();
    // The delta is in screen pixels: 0.2 units times 72 is 14.4.
    EXPECT_NEAR(ballLog->lastDragDelta.x, 0.2f * 72, 1e-3f);
    // A frame without movement still sends a drag while the button is held, which makes the second
    // "drag" below.
    frame();
    input.injectMouseUp(screenOf({1.2f, 1}));
    frame();
    EXPECT_EQ(ballLog->log, (std::vector<std::string>{"enter", "down", "drag", "drag", "up", "click"}));
    EXPECT_EQ(input.pressedObject(), nullptr);
}

// A still pointer over a still world is not looked up again every frame; any move, press or change of
// what is drawn makes it look again.
TEST_F(PointerTest, AStillPointerOverAStillWorldIsLookedUpOnce) {
    input.injectMouseMove(screenOf({1, 1}));
    frame();
    // The count after the first lookup is the baseline; the frames that follow must not raise it.
    int first = world.asked;
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(world.asked, first);
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    Step steps[] = {
        {"the pointer moved",
         [&] {
             input.injectMouseMove(screenOf({1.1f, 1}));
         }},
        {"an object moved",
         [&] {
             // The disc stays at (1, 1), so the pointer at 1.1 still hits the ball and no exit is
             // recorded; the moved object alone must cause the new lookup.
             ball->setPosition({1.05f, 1, 0});
         }},
        {"an object came", [&] { engine.createObject("Other"); }},
        {"a press",
         [&] {
             input.injectMouseDown(screenOf({1.1f, 1}));
         }},
        {"a release",
         [&] {
             input.injectMouseUp(screenOf({1.1f, 1}));
         }},
    };
    // Each step must cause a lookup in its own frame and none in the frame after, so one change
    // does not leave the system looking for good.
    for (auto& step : steps) {
        int before = world.asked;
        step.act();
        frame();
        EXPECT_GT(world.asked, before) << step.what;
        before = world.asked;
        frame();
        EXPECT_EQ(world.asked, before) << "still again after " << step.what;
    }
    // The held button drags in the frame between its press and its release.
    EXPECT_EQ(ballLog->log, (std::vector<std::string>{"enter", "down", "drag", "up", "click"}));
}

TEST_F(PointerTest, ReleaseElsewhereIsUpWithoutClick) {
    input.injectMouseDown(screenOf({1, 1}));
    frame();
    input.injectMouseMove(screenOf({4, 1})); // dragged off the ball
    frame();
    input.injectMouseUp(screenOf({4, 1}));
    frame();
    // The pressed ball keeps hearing the drag and the release after the pointer has left it. The
    // exit comes before the drag of that frame, and there is no click because the release is not
    // over the ball.
    EXPECT_EQ(ballLog->log, (std::vector<std::string>{"enter", "down", "exit", "drag", "up"}));
}

TEST_F(PointerTest, InterfaceRectsTakePrecedence) {
    Object& panel = engine.createObject("Panel");
    auto& panelLog = panel.addComponent<Recorder>();
    ui.rects.push_back({&panel, {0, 0, 1280, 720}});
    input.injectClick(screenOf({1, 1}));
    // A click needs two frames, one for the press and one for the release.
    frame();
    frame();
    EXPECT_TRUE(ballLog->log.empty());
    EXPECT_EQ(panelLog.log, (std::vector<std::string>{"enter", "down", "up", "click"}));
    EXPECT_EQ(input.hitTest(screenOf({1, 1}))->object, &panel);
    // With the rectangle gone the same point reaches the ball, which shows that the panel had
    // covered it.
    ui.rects.clear();
    EXPECT_EQ(input.hitTest(screenOf({1, 1}))->object, ball);
    EXPECT_FALSE(input.hitTest(screenOf({-3, -3})));
}

TEST_F(PointerTest, LetterboxBarsHaveNoRay) {
    camera->setLetterbox(Vec2{4, 3});
    // A 4:3 picture in 1280 by 720 is 960 wide, leaving a bar of 160 pixels on each side; x = 10
    // is in the left one.
    EXPECT_FALSE(input.hitTest({10, 360}));
    EXPECT_FALSE(world.lastRay);
}

TEST_F(PointerTest, OnlyEnabledHandlersHear) {
    ballLog->setEnabled(false);
    input.injectClick(screenOf({1, 1}));
    frame();
    frame();
    EXPECT_TRUE(ballLog->log.empty());
}

TEST_F(PointerTest, DestroyedObjectsAreForgotten) {
    input.injectMouseDown(screenOf({1, 1}));
    frame();
    EXPECT_EQ(input.pressedObject(), ball);
    // The disc holds a plain pointer to the ball, so it goes first; otherwise the tester could
    // return a destroyed object.
    world.discs.clear();
    engine.destroy(*ball);
    frame();
    EXPECT_EQ(input.pressedObject(), nullptr);
    EXPECT_EQ(input.hoveredObject(), nullptr);
    // This release has no pressed object left to go to, and the frames must still run through.
    input.injectMouseUp(screenOf({1, 1}));
    frame();
    frame();
}

TEST_F(PointerTest, WheelGoesToTheNearestScrollHandlerAbove) {
    Object& list = engine.createObject("List");
    auto& listLog = list.addComponent<Recorder>();
    // The cell under the pointer has no handler of its own, so the wheel climbs to its parent.
    Object& cell = engine.createObject("Cell", &list);
    ui.rects.push_back({&cell, {0, 0, 100, 100}});
    input.injectMouseMove({50, 50});
    input.injectWheel({0, -3});
    frame();
    // The list gets the scroll but no "enter": hovering a child is not passed up as the wheel is.
    EXPECT_EQ(listLog.log, std::vector<std::string>{"scroll -3"});
}

} // namespace
} // namespace zb
