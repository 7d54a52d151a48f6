// The power bar, the touch dispatcher, the spin selector and the opponent's pull on a small table, driven
// by injected input.
#include "table/power/cue_pullback.h"
#include "table/power/cue_spin_show.h"
#include "table/power/power_rules.h"
#include "table_rig.h"

using rig::Rig;
using zb::Vec2;
using zb::Vec3;

namespace {

// Must equal the x that Rig::addPowerBar gives the bar, or every press in these tests would miss
// its collider.
constexpr float kBarX = -7.5f;

// Presses on the bar at `fromY`, moves through `path` (world y on the bar's x, or full points), releases.
struct Pull {
    // A borrowed rig: the pull adds no state of its own and reads the pointer's place back from
    // the input system.
    Rig& r;
    // The pointer is moved before the button goes down, so the press begins on the bar and not
    // wherever the pointer was left. One frame then delivers both events.
    void press(float y) {
        Vec2 p = r.screen(Vec3{kBarX, y, 0});
        r.input.injectMouseMove(p);
        r.input.injectMouseDown(p);
        r.frame();
    }
    void moveTo(Vec3 world) {
        r.input.injectMouseMove(r.screen(world));
        r.frame();
    }
    void moveTo(float y) { moveTo(Vec3{kBarX, y, 0}); }
    // Lifts the finger where the last move left it, so a test picks the place of release by its
    // last moveTo. With no move, that is the point of the press.
    void release() {
        r.input.injectMouseUp(r.input.pointerPosition());
        r.frame();
    }
};

// The first frame must come before ShowShotBar, because a new bar hides itself and would undo the
// call. The second lets the shown bar settle before a press.
void showBar(Rig& r) {
    r.frame();
    r.shotBar->ShowShotBar();
    r.frame();
}

TEST(PowerBar, PullBelowTheBottomSaturatesAtFiftyAndShoots) {
    Rig r;
    showBar(r);
    Pull pull{r};
    pull.press(2.0f);
    pull.moveTo(0.0f);
    // The handle travels from 2.5 down to -2.5. At y = 0 it has covered 2.5 of 5 units, and half
    // of 50 steps is 25.
    EXPECT_EQ(r.shotBar->CurrentSteps(), 25);
    EXPECT_TRUE(r.powerText->enabled());
    EXPECT_EQ(r.powerText->text(), "25");
    // The bar's collider is 7 units high around y = 0 and so ends at -3.5. A finger at -3.3 is
    // below the handle's lowest point and still touches the bar.
    pull.moveTo(-3.3f); // past the bottom, still on the bar
    EXPECT_FLOAT_EQ(r.handle->position().y, -2.5f);
    EXPECT_EQ(r.powerText->text(), "50");
    pull.release();
    EXPECT_EQ(r.controller->shotBarSteps, 50);
    // The strike consumes the request in the next physics step; it was set.
    EXPECT_TRUE(r.controller->startShoot || r.controller->strikes == 1);
    EXPECT_FALSE(r.shotBar->shotBarActive);
    // The release also puts the handle back at its rest height, ready for the next pull.
    EXPECT_FLOAT_EQ(r.handle->position().y, 2.5f);
    EXPECT_FALSE(r.powerText->enabled());
}

TEST(PowerBar, PullAboveTheRestGivesZeroStepsAndNoShot) {
    Rig r;
    showBar(r);
    Pull pull{r};
    pull.press(2.0f);
    // 3.4 is above the handle's rest at 2.5 but under the collider's top edge at 3.5, so this is a
    // real drag in the wrong direction and not a miss.
    pull.moveTo(3.4f);
    EXPECT_FLOAT_EQ(r.handle->position().y, 2.5f);
    pull.release();
    EXPECT_EQ(r.controller->shotBarSteps, 0);
    EXPECT_FALSE(r.controller->startShoot);
    EXPECT_TRUE(r.shotBar->shotBarActive) << "the bar stays up";
    // A release without a shot leaves mouseDown set for a while. 0.6 s is 36 frames, a little more
    // than the half second it takes to clear.
    r.run(0.6f);
    EXPECT_FALSE(r.shotBar->mouseDown) << "released half a second later";
}

TEST(PowerBar, BarWithoutTravelNeverShoots) {
    // The standard bar is left out so that the next line can add one with its rest and bottom at
    // the same height.
    Rig r({.powerBar = false});
    // With zero travel the pulled share would be a division by zero. The expected result is zero
    // steps, even for a finger far below the bar.
    r.addPowerBar(2.5f, 2.5f);
    showBar(r);
    Pull pull{r};
    pull.press(2.0f);
    pull.moveTo(-3.3f);
    pull.release();
    EXPECT_EQ(r.controller->shotBarSteps, 0);
    EXPECT_FALSE(r.controller->startShoot);
    EXPECT_EQ(r.controller->strikes, 0);
}

TEST(PowerBar, HiddenBarIgnoresTouches) {
    Rig r;
    r.frame(2); // the bar hides itself when created
    // Guards the premise: if the bar were up here, the checks below would say nothing about a
    // hidden one.
    ASSERT_FALSE(r.shotBar->shotBarActive);
    Pull pull{r};
    pull.press(2.0f);
    pull.moveTo(-3.3f);
    pull.release();
    EXPECT_FALSE(r.shotBar->mouseDown);
    EXPECT_EQ(r.controller->shotBarSteps, 0);
    EXPECT_FALSE(r.controller->startShoot);
}

TEST(PowerBar, FingerLiftedOverEmptySpaceStillReleasesThePull) {
    Rig r;
    // Only the dispatcher: no pointer events on the bar, so the release can come only from it.
    r.input.removeHitTester(r.tester);
    showBar(r);
    Pull pull{r};
    pull.press(2.0f);
    ASSERT_TRUE(r.shotBar->mouseDown);
    // The full pull is reached while the finger is still on the bar, so the 50 steps checked later
    // must survive the slide off it.
    pull.moveTo(-3.3f);
    // The collider ends at y = -3.5 and the view at y = -5, so -4.6 is a visible point below the
    // bar.
    pull.moveTo(Vec3{kBarX, -4.6f, 0}); // off the bar, over nothing
    pull.release();
    EXPECT_EQ(r.controller->shotBarSteps, 50);
    EXPECT_TRUE(r.controller->startShoot || r.controller->strikes == 1);
    EXPECT_FALSE(r.shotBar->shotBarActive);
}

TEST(PowerBar, TableCueRetreatsWithThePullAndComesBack) {
    Rig r;
    r.aimAt({2, -0.6f, -0.24f}); // the stick and its detector lie on the -x side of the ball
    showBar(r);
    Vec3 cueStart = r.cue->position();
    // Saved before the pull: the detector is a child of the cue, so its position read later would
    // have moved along with the stick.
    Vec3 detector = r.posDetector->position();
    Pull pull{r};
    pull.press(2.5f);
    pull.moveTo(0.5f); // a pull of 2 units: the cue retreats by 1
    EXPECT_NEAR(distance(r.cue->position(), cueStart), 1.0f, 1e-3f);
    // The length alone would also accept a cue moving forward through the ball. Coming closer to
    // the old detector position proves that it went backward.
    EXPECT_LT(distance(r.cue->position(), detector), distance(cueStart, detector));
    // Back at the rest height the pull is zero, so the cue stands at its start again and the
    // release that follows asks for no shot.
    pull.moveTo(2.5f);
    EXPECT_NEAR(distance(r.cue->position(), cueStart), 0.0f, 1e-3f);
    pull.release();
}

TEST(PowerBar, ReleaseFiresTheStrikeInTheNextPhysicsStep) {
    Rig r;
    // Ball 7 has the same y as the cue ball at x = -2.5, so the stroke aimed at it runs straight
    // along +x, and the velocity check can look at x alone.
    r.addBall(7, {0, -0.6f});
    r.aimAt({0, -0.6f, -0.24f});
    showBar(r);
    Pull pull{r};
    pull.press(2.0f);
    pull.moveTo(-3.3f);
    pull.release();
    // The strike belongs to a physics step, which may or may not have run in the release frame.
    // The extra frames make sure one has.
    r.frame(3);
    EXPECT_EQ(r.controller->strikes, 1);
    EXPECT_FALSE(r.controller->startShoot);
    EXPECT_TRUE(r.balls->BALLS_IN_MOTION);
    EXPECT_GT(r.cueBall->getComponent<zb::Rigidbody>()->velocity().x, 0.5f);
}

// ---- the dispatcher ----

TEST(Dispatcher, SendsTheTouchMessagesOfAFinger) {
    // Without a bar and without the pointer tester, the messages recorded below can come from the
    // dispatcher alone.
    Rig r({.powerBar = false});
    r.input.removeHitTester(r.tester);
    zb::Object& pad = r.engine.createObject("Pad");
    // x = 7 is to the right of the cushions, which end at 5.7, and inside the view, so nothing
    // else lies under the finger.
    pad.setPosition({7, 0, -1});
    pad.addComponent<zb::BoxCollider>().setSize({2, 2, 0.2f});
    auto& probe = pad.addComponent<rig::MessageProbe>();
    zb::Object& sink = r.engine.createObject("Sink");
    auto& bar = sink.addComponent<rig::MessageProbe>();
    // The sink takes the power bar's place in the dispatcher, which makes the messages meant for
    // the bar readable.
    r.dispatcher->shotBar = &sink;
    r.frame();

    Vec2 p = r.screen(Vec3{7, 0, 0});
    r.input.injectMouseMove(p);
    r.input.injectMouseDown(p);
    r.frame();
    r.frame(); // held still
    // The view shows 72 pixels per world unit, so 10 pixels are about 0.14 units. The finger moves
    // but stays on the pad, which reaches one unit each way.
    r.input.injectMouseMove(p + Vec2{10, 0});
    r.frame();
    r.input.injectMouseUp(p + Vec2{10, 0});
    r.frame();
    // Four frames (press, hold, move, lift) give five messages, so one frame can deliver more than
    // one. The comparison fixes their order as well as their number.
    EXPECT_EQ(probe.got, (std::vector<std::string>{"OnTouchDown", "OnTouchStay", "OnTouchStay",
                                                   "OnTouchMoved", "OnTouchUp"}));
    // The finger was lifted over an object, so the release went to that object and the bar hears
    // nothing.
    EXPECT_TRUE(bar.got.empty());
    EXPECT_TRUE(r.dispatcher->activeTouches.empty());

    // A touch that started on the pad and ends over nothing: the power bar gets the release.
    probe.got.clear();
    r.input.injectMouseDown(p);
    r.frame();
    // Above the pad's top edge at y = 1 and the upper cushion, yet under the view's edge at y = 5.
    Vec2 nowhere = r.screen(Vec3{7, 4.8f, 0});
    r.input.injectMouseMove(nowhere);
    r.frame();
    r.input.injectMouseUp(nowhere);
    r.frame();
    // Sliding off the pad gives it neither a move nor a release message, so an object must not
    // count on OnTouchUp after every OnTouchDown.
    EXPECT_EQ(probe.got, (std::vector<std::string>{"OnTouchDown"}));
    EXPECT_EQ(bar.got, (std::vector<std::string>{"OnTouchUp"}));
}

TEST(Dispatcher, CancelledTouchExitsItsObject) {
    Rig r({.powerBar = false});
    r.input.removeHitTester(r.tester);
    zb::Object& pad = r.engine.createObject("Pad");
    pad.setPosition({7, 0, -1});
    pad.addComponent<zb::BoxCollider>().setSize({2, 2, 0.2f});
    auto& probe = pad.addComponent<rig::MessageProbe>();
    r.frame();
    Vec2 p = r.screen(Vec3{7, 0, 0});
    // Uses a touch with its own finger id, where the tests above use the mouse.
    r.input.injectTouch(5, zb::TouchPhase::Began, p);
    r.frame();
    // Losing the window's focus ends the touch without an Ended event from the finger.
    zb::RawInputEvent lost;
    lost.kind = zb::RawInputEvent::Kind::FocusLost;
    r.input.inject(lost);
    r.frame();
    // Stops before front() and back(), which are undefined on an empty vector. The number is a
    // lower bound, as other messages may come between the first and the last.
    ASSERT_GE(probe.got.size(), 2u);
    EXPECT_EQ(probe.got.front(), "OnTouchDown");
    EXPECT_EQ(probe.got.back(), "OnTouchExit");
}

// ---- the spin selector ----

struct SpinRig {
    // Declared first so that the whole table exists before build() adds the selector to it.
    Rig r;
    zb::Object* selector = nullptr;
    SpinController* spin = nullptr;
    zb::Object* big = nullptr;
    zb::Object* small = nullptr;
    zb::Object* button = nullptr;
    CueSpinShow* show = nullptr;

    SpinRig() : r({.twoPlayer = false}) { build(); }
    explicit SpinRig(rig::RigOptions o) : r(o) { build(); }
    void build() {
        selector = &r.engine.createObject("BackgroundAlpha");
        // z = -2 is nearer to the camera than the table and its balls, so a ray over the selector
        // meets it first. Its box covers x from 2.5 to 9.5 and y from -3.5 to 3.5.
        selector->setPosition({6, 0, -2});
        selector->setLayer(rig::kControlsLayer);
        selector->addComponent<zb::BoxCollider>().setSize({7, 7, 0.2f});
        big = &r.engine.createObject("circle1", selector);
        big->setLocalPosition({0, 0, -0.1f});
        zb::Object& display = r.engine.createObject("SmallBall");
        display.setPosition({6, 4, -2});
        small = &r.engine.createObject("circle2", &display);
        spin = &selector->addComponent<SpinController>();
        spin->circle1 = big;
        spin->circle2 = small;
        spin->controller = r.controller;
        r.controller->cueSpinObject = selector;
        button = &r.engine.createObject("SpinButton");
        // The button's box spans y from -4.5 to -3.5 and so starts where the selector's ends. A
        // click at y = -4 cannot land on the selector.
        button->setPosition({6, -4, -2});
        button->setLayer(rig::kControlsLayer);
        button->addComponent<zb::BoxCollider>().setSize({1, 1, 0.2f});
        show = &button->addComponent<CueSpinShow>();
        show->controller = r.controller;
        // The components get their references before the first frame runs, so whatever they do at
        // start-up finds them set.
        r.frame(2);
    }
    // Press and release fall in separate frames, so the press has been handled before the release
    // arrives.
    void click(Vec3 world) {
        Vec2 p = r.screen(world);
        r.input.injectMouseMove(p);
        r.input.injectMouseDown(p);
        r.frame();
        r.input.injectMouseUp(p);
        r.frame();
    }
};

TEST(Spin, ButtonOpensTheSelectorAndBlocksTheTableUntilRelease) {
    SpinRig s;
    s.click({6, -4, 0});
    EXPECT_TRUE(s.r.controller->spinShowed);
    // This flag is static and outlives the table, which is why the rig sets it back to true.
    EXPECT_FALSE(ClickToPoint::touchPointactive);
    EXPECT_FALSE(s.r.canvas->activeSelf()) << "the cue-turning areas are hidden";
    EXPECT_FALSE(s.r.clickCanvas->activeSelf());
    // A press and release on the selector closes it.
    s.click({6, 0, 0});
    EXPECT_FALSE(s.r.controller->spinShowed);
    EXPECT_TRUE(ClickToPoint::touchPointactive);
    EXPECT_TRUE(s.r.canvas->activeSelf());
    EXPECT_FALSE(s.spin->mouseDown);
}

TEST(Spin, ButtonDoesNothingWhileBallsRoll) {
    SpinRig s;
    // Set by hand: no ball really moves, so the flag alone must stop the button.
    s.r.balls->BALLS_IN_MOTION = true;
    s.click({6, -4, 0});
    EXPECT_FALSE(s.r.controller->spinShowed);
    EXPECT_TRUE(ClickToPoint::touchPointactive);
}

TEST(Spin, MarkerStaysOnItsCircleAndSetsTheStrikingPoint) {
    SpinRig s;
    s.click({6, -4, 0});
    Vec2 p = s.r.screen(Vec3{6, 0, 0});
    s.r.input.injectMouseMove(p);
    s.r.input.injectMouseDown(p);
    s.r.frame();
    // Far to the right and up, still over the selector.
    for (int i = 1; i <= 6; ++i) {
        // The last step puts the pointer 3 right and 2.4 up from the centre, about 3.84 units out
        // and well past the circle.
        s.r.input.injectMouseMove(s.r.screen(Vec3{6 + 0.5f * float(i), 0.4f * float(i), 0}));
        s.r.frame();
        EXPECT_LE(distance(s.big->position().xy(), Vec2{6, 0}), power::kSpinRadius + 1e-3f) << i;
    }
    Vec2 offset = s.big->position().xy() - Vec2{6, 0};
    EXPECT_NEAR(offset.length(), power::kSpinRadius, 1e-3f);
    // The small display marker repeats the big one's offset at the same scale.
    EXPECT_NEAR(s.small->localPosition().x, offset.x, 1e-3f);
    EXPECT_NEAR(s.small->localPosition().y, offset.y, 1e-3f);
    Vec3 t = s.r.controller->TrickShotPoint;
    // Both x and y carry the side offset divided by 20, and z the height offset with its sign
    // turned. The repeated x in the second check is intended.
    EXPECT_NEAR(t.x, offset.x / 20, 1e-4f);
    EXPECT_NEAR(t.y, offset.x / 20, 1e-4f);
    EXPECT_NEAR(t.z, -offset.y / 20, 1e-4f);
    s.r.input.injectMouseUp(s.r.input.pointerPosition());
    s.r.frame();
    EXPECT_FALSE(s.r.controller->spinShowed);
    // The spin stays for the shot; the shot's judging puts it back.
    EXPECT_NE(s.r.controller->TrickShotPoint, Vec3::zero());
    // Called by hand in place of a judged shot. It must clear the striking point and both markers
    // together, or the display would show a spin the next stroke lacks.
    s.r.controller->hooks.resetPositions();
    EXPECT_EQ(s.r.controller->TrickShotPoint, Vec3::zero());
    EXPECT_EQ(s.big->localPosition(), (Vec3{0, 0, -0.1f}));
    EXPECT_EQ(s.small->localPosition(), Vec3::zero());
}

TEST(Spin, OpponentsSpinEventRaisesItsPullFactorForGood) {
    SpinRig s({.twoPlayer = true});
    s.r.two->isLocalPlayer = false;
    s.selector->sendMessage("SetSpinPosition");
    EXPECT_FLOAT_EQ(s.r.two->multplyShotPow, 2.5f);
    EXPECT_EQ(s.r.two->TrickShotPoint, (Vec3{0, -1, 0}));
    Vec3 m = s.small->localPosition();
    // The marker's place may differ from run to run, so the test checks the range of x and the two
    // possible heights.
    EXPECT_GE(m.x, -1.5f);
    EXPECT_LE(m.x, 1.5f);
    EXPECT_TRUE(m.y == -1 || m.y == 0);
    EXPECT_EQ(s.big->localPosition(), m);
    s.r.controller->hooks.resetPositions();
    // Resetting the positions clears the spin but must leave the raised factor alone.
    EXPECT_FLOAT_EQ(s.r.two->multplyShotPow, 2.5f);
}

// ---- the opponent's pull ----

TEST(OpponentPull, AnimatesTheTableCueForASecondThenRequestsTheShot) {
    Rig r({.twoPlayer = true});
    r.two->isLocalPlayer = false;
    r.aimAt({2, -0.6f, -0.24f});
    r.frame(2);
    Vec3 cueStart = r.cue->position();
    // With 80 and 1, the same values as the full-pull case in the rules test, the pull ends at a
    // displacement of 2, which is 50 steps.
    StartPullbackCue(*r.two, 3, 80, 1);
    EXPECT_TRUE(r.two->isAiDrag);
    float last = 0, handleLast = r.handle->position().y;
    int frames = 0;
    r.two->shotBarSteps = 7; // the last shot's
    // The cap of 200 frames, over three seconds, turns a pull that never ends into a failed check
    // instead of a hanging test.
    while (r.two->isAiDrag && frames < 200) {
        r.frame();
        ++frames;
        // The frame that ends the pull may already put the cue and the display back, so the checks
        // for steady progress must not see it.
        if (!r.two->isAiDrag)
            break;
        float moved = distance(r.cue->position(), cueStart);
        EXPECT_GE(moved + 1e-4f, last) << frames;
        last = moved;
        // The power bar shows the pull too: its handle goes down and its steps count up.
        EXPECT_LE(r.handle->position().y, handleLast + 1e-4f) << frames;
        handleLast = r.handle->position().y;
        EXPECT_TRUE(r.powerText->enabled());
        EXPECT_EQ(r.powerText->text(), std::to_string(power::StepsFromDisplacement(r.two->cueDisplacement)));
    }
    EXPECT_NEAR(float(frames) * rig::kFrame, 1.0f, 0.1f);
    EXPECT_TRUE(r.two->startShoot);
    EXPECT_EQ(r.two->shotBarSteps, 50) << "the steps come with the request, never the last shot's";
    // The display is cleared after the pull has ended, so it needs one more frame.
    r.frame();
    EXPECT_FALSE(r.powerText->enabled()) << "the display goes when the pull is over";
    EXPECT_NEAR(r.two->cueDisplacement, 2.0f, 1e-3f);
    EXPECT_EQ(power::StepsFromDisplacement(r.two->cueDisplacement), 50);
    // The table cue went back toward its detector by the displacement (one unit behind: it stops there),
    // and comes back to the ball when the pull is over, as after the player's release.
    EXPECT_GT(last, 0.5f);
    EXPECT_LT(distance(r.cue->position(), cueStart), 1e-4f);
}

} // namespace
