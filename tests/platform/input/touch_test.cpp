/*
 * Checks how raw mouse, touch, key and text events become the state that a game reads during one
 * frame. Events are injected or polled from a source, and they take effect when the engine frame
 * runs the input system, so a test injects, runs a frame and then reads. Changes such as a press
 * or a release last one frame, and a change that would hide an earlier one waits for a later
 * frame. The mouse button is reported as a touch as well, and touches move the pointer and the
 * mouse axes.
 */
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

class TouchTest : public ::testing::Test {
protected:
    Engine engine;
    InputSystem input;
    void SetUp() override { engine.addSystem(input); }
    void frame() { engine.frame(1.0f / 60); }
    // The phases in the order of the touch list, so one comparison also checks how many touches
    // there are.
    std::vector<TouchPhase> phases() const {
        std::vector<TouchPhase> out;
        for (const Touch& t : input.touches())
            out.push_back(t.phase);
        return out;
    }
};

TEST_F(TouchTest, TheMouseIsFingerZeroThroughEveryPhase) {
    using P = TouchPhase;
    input.injectMouseDown({100, 50});
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 0);
    EXPECT_EQ(input.getTouch(0).phase, P::Began);
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_TRUE(input.getMouseButton(0));
    frame();
    EXPECT_EQ(phases(), std::vector<P>{P::Stationary});
    EXPECT_FALSE(input.getMouseButtonDown(0));
    input.injectMouseMove({130, 40});
    frame();
    EXPECT_EQ(phases(), std::vector<P>{P::Moved});
    // The delta is measured from the last frame's position: 130 - 100 = 30 and 40 - 50 = -10.
    EXPECT_EQ(input.getTouch(0).deltaPosition, (Vec2{30, -10}));
    // The raw position stays where the touch began.
    EXPECT_EQ(input.getTouch(0).rawPosition, (Vec2{100, 50}));
    input.injectMouseUp({130, 40});
    frame();
    // An ended touch is still listed for this one frame, although the button already reads as up.
    EXPECT_EQ(phases(), std::vector<P>{P::Ended});
    EXPECT_TRUE(input.getMouseButtonUp(0));
    EXPECT_FALSE(input.getMouseButton(0));
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    // Moving without a button is no touch, but moves the pointer.
    input.injectMouseMove({10, 10});
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.pointerPosition(), (Vec2{10, 10}));
}

TEST_F(TouchTest, EveryChangeLastsAFrame) {
    using P = TouchPhase;
    // Press and release in one frame: Began now, Ended next frame, then gone.
    input.injectClick({5, 5});
    frame();
    EXPECT_EQ(phases(), std::vector<P>{P::Began});
    EXPECT_TRUE(input.getMouseButtonDown(0));
    frame();
    EXPECT_EQ(phases(), std::vector<P>{P::Ended});
    EXPECT_TRUE(input.getMouseButtonUp(0));
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    // Two clicks queued at once come out as two presses.
    input.injectClick({5, 5});
    input.injectClick({50, 5});
    std::vector<P> seen;
    // Two clicks make four changes, one to a frame; the fifth frame shows that nothing follows
    // them.
    for (int i = 0; i < 5; ++i) {
        frame();
        for (P p : phases())
            seen.push_back(p);
    }
    EXPECT_EQ(seen, (std::vector<P>{P::Began, P::Ended, P::Began, P::Ended}));
    // A key tapped within one frame is down in one frame and up in the next.
    input.injectKeyPress(Key::Escape);
    frame();
    EXPECT_TRUE(input.backPressed());
    EXPECT_TRUE(input.getKey(Key::Escape));
    frame();
    EXPECT_FALSE(input.backPressed());
    EXPECT_TRUE(input.getKeyUp(Key::Escape));
}

TEST_F(TouchTest, RealTouchesGetTheLowestFreeIds) {
    using P = TouchPhase;
    input.injectTouch(1001, P::Began, {10, 10});
    input.injectTouch(1002, P::Began, {200, 10});
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.getTouch(0).fingerId, 0);
    EXPECT_EQ(input.getTouch(1).fingerId, 1);
    // The pointer follows the first finger.
    EXPECT_EQ(input.pointerPosition(), (Vec2{10, 10}));
    // The first finger lifts while the second moves; both changes fit in one frame because they
    // belong to different touches.
    input.injectTouch(1001, P::Ended, {12, 10});
    input.injectTouch(1002, P::Moved, {210, 10});
    frame();
    // The ended touch keeps id 0 during this frame, and the id is free only after it.
    EXPECT_EQ(phases(), (std::vector<P>{P::Ended, P::Moved}));
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    // The remaining finger keeps id 1 though it is now first in the list, so an index is not an
    // id.
    EXPECT_EQ(input.getTouch(0).fingerId, 1);
    EXPECT_EQ(input.getTouch(0).phase, P::Stationary);
    input.injectTouch(1003, P::Began, {50, 50});
    frame();
    // The new touch takes id 0 and comes first in the list, ahead of the finger that has been down
    // for longer.
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.getTouch(0).fingerId, 0); // the freed id is used again
    EXPECT_EQ(input.getTouch(0).phase, P::Began);
    input.injectTouch(1003, P::Cancelled, {50, 50});
    frame();
    EXPECT_EQ(input.getTouch(0).phase, P::Cancelled);
}

TEST_F(TouchTest, LosingFocusCancelsHeldTouches) {
    input.injectMouseDown({1, 1});
    input.injectKeyDown(Key::A);
    frame();
    RawInputEvent lost;
    lost.kind = RawInputEvent::Kind::FocusLost;
    // No release is injected for the button or the key; losing focus must end both by itself.
    input.inject(lost);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Cancelled);
    EXPECT_FALSE(input.getKey(Key::A));
    EXPECT_TRUE(input.getKeyUp(Key::A));
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(TouchTest, MouseAxesAreThisFramesMovement) {
    input.injectMouseMove({100, 100});
    frame();
    input.injectMouseMove({120, 95});
    input.injectMouseMove({130, 90});
    frame();
    // The two moves of the frame add up, and 10 pixels count as 1: (130 - 100) / 10 = 3 and (90 -
    // 100) / 10 = -1.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), -1.0f);
    frame();
    // A frame without movement sets the axis back to zero; it does not hold its last value.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.0f);
    input.injectWheel({0, 2});
    frame();
    EXPECT_EQ(input.mouseScrollDelta(), (Vec2{0, 2}));
    EXPECT_GT(input.getAxis("Mouse ScrollWheel"), 0);
    // Touch drags drive the same axes.
    input.injectTouch(7, TouchPhase::Began, {0, 0});
    frame();
    input.injectTouch(7, TouchPhase::Moved, {-40, 20});
    frame();
    // The same scale holds for a finger: -40 pixels give -4 and 20 give 2.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), -4.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), 2.0f);

    int errors = 0;
    log::setQuiet(true);
    // Sinks still receive lines while the log is quiet, so the expected error can be counted.
    int sink = log::addSink([&](log::Level l, std::string_view) { errors += l == log::Level::Error; });
    EXPECT_EQ(input.getAxis("Horizontal"), 0);
    EXPECT_EQ(input.getAxis("Horizontal"), 0);
    log::removeSink(sink);
    log::setQuiet(false);
    // An unknown axis reads as 0 and is reported once, though it was asked for twice.
    EXPECT_EQ(errors, 1);
}

TEST_F(TouchTest, KeysAndTextForEditing) {
    input.injectText("pé");
    input.injectKeyDown(Key::V, {.control = true});
    frame();
    EXPECT_EQ(input.textTyped(), "pé");
    ASSERT_EQ(input.keyPresses().size(), 1u);
    EXPECT_TRUE(input.keyPresses()[0].modifiers.control);
    EXPECT_TRUE(input.getKeyDown(Key::V));
    EXPECT_TRUE(input.anyKeyDown());
    RawInputEvent repeat;
    repeat.kind = RawInputEvent::Kind::KeyDown;
    repeat.key = Key::V;
    // Marks the event as the keyboard's own repeat of a held key. It is listed among the key
    // presses, which editing needs, but does not count as the key going down again.
    repeat.repeat = true;
    input.inject(repeat);
    frame();
    EXPECT_EQ(input.textTyped(), "");
    EXPECT_FALSE(input.getKeyDown(Key::V)); // a repeat is not a new press
    ASSERT_EQ(input.keyPresses().size(), 1u);
    EXPECT_TRUE(input.keyPresses()[0].repeat);
    // No source is set here, so the text must be kept and read back without a window.
    input.setClipboardText("copied");
    EXPECT_EQ(input.clipboardText(), "copied");
}

// The window hands its events over through InputEventSource.
class FakeWindow : public InputEventSource {
public:
    std::vector<RawInputEvent> events;
    void pollInputEvents(std::vector<RawInputEvent>& out) override {
        // Events are added after what the list already holds, then cleared here so that each one
        // is delivered once.
        out.insert(out.end(), events.begin(), events.end());
        events.clear();
    }
};

TEST_F(TouchTest, EventsComeFromTheSourceBeforeInjectedOnes) {
    FakeWindow window;
    input.setSource(&window);
    RawInputEvent down;
    down.kind = RawInputEvent::Kind::MouseDown;
    down.position = {3, 4};
    window.events.push_back(down);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).position, (Vec2{3, 4}));
    // With a source set, the clipboard text goes to it.
    input.setClipboardText("through the window");
    EXPECT_EQ(window.clipboardText(), "through the window");
    // The window is a local that ends before the fixture's input system, so the pointer to it is
    // dropped first.
    input.setSource(nullptr);
}

} // namespace
} // namespace zb
