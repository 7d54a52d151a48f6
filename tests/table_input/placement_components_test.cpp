// The cue ball in hand and its re-spot after a pot, on a small table driven by injected input.
#include "table/touch/camera_adjust_size.h"
#include "table/touch/touch_rules.h"
#include "table_rig.h"

using rig::Rig;
using zb::Vec2;
using zb::Vec3;

namespace {

// Plays the player's hand: each step injects one pointer event and runs one frame, so its effect
// can be checked as soon as the call returns. The drag tests switch `CUE_DROP` on or off, then
// press, drag and release in that order. The re-spot tests skip the pointer and call the
// controller's hook directly, and the camera tests use an engine without a table. A Hand only
// refers to its Rig, which must outlive it.
struct Hand {
    Rig& r;
    void press() {
        Vec2 p = r.screen(r.cueBall->position());
        r.input.injectMouseMove(p);
        r.input.injectMouseDown(p);
        r.frame();
    }
    void dragTo(Vec3 world) {
        r.input.injectMouseMove(r.screen(world));
        r.frame();
    }
    void release() {
        r.input.injectMouseUp(r.input.pointerPosition());
        r.frame();
    }
};

// The drag goes to the same point that the next test reaches, so `CUE_DROP` is what makes the
// difference.
TEST(CueBallInHand, NotInHandTheBallStaysPut) {
    Rig r;
    r.frame();
    r.balls->CUE_DROP = false;
    Hand h{r};
    h.press();
    h.dragTo({-3.0f, -0.2f, 0});
    h.release();
    EXPECT_EQ(r.cueBall->position(), Rig::kCueStart);
    EXPECT_FALSE(r.balls->if_CUEONHAND);
    EXPECT_FALSE(r.controller->movingWhiteBall);
}

TEST(CueBallInHand, DragKeepsItInTheHalfDiscBehindTheMarker) {
    Rig r;
    r.frame();
    r.balls->CUE_DROP = true;
    Hand h{r};
    h.press();
    EXPECT_TRUE(r.balls->if_CUEONHAND);
    EXPECT_TRUE(r.controller->movingWhiteBall);
    EXPECT_FALSE(r.targetLine->activeSelf()) << "the guides hide while the ball is in hand";
    h.dragTo({-3.0f, -0.2f, 0});
    EXPECT_NEAR(r.cueBall->position().x, -3.0f, 1e-3f);
    EXPECT_NEAR(r.cueBall->position().y, -0.2f, 1e-3f);
    EXPECT_EQ(r.cueBall->layer(), TableLayers::CueTravel);
    h.dragTo({-1.0f, -0.4f, 0}); // past the marker's x
    EXPECT_NEAR(r.cueBall->position().x, Rig::kCueStart.x, 1e-3f);
    h.dragTo({-9.0f, 2.5f, 0}); // far away
    EXPECT_LE(distance(r.cueBall->position().xy(), Rig::kCueStart.xy()), 1.0f + 1e-3f);
    EXPECT_LT(r.cueBall->position().x, Rig::kCueStart.x);
    // Kept to show that a release on a clear spot leaves the ball exactly where the drag put it.
    Vec3 placed = r.cueBall->position();
    h.release();
    EXPECT_FALSE(r.balls->if_CUEONHAND);
    EXPECT_FALSE(r.controller->movingWhiteBall);
    EXPECT_EQ(r.cueBall->layer(), TableLayers::CueBall);
    EXPECT_EQ(r.cueBall->position(), placed);
    // The controls come back (half a second later, without turning to the middle).
    r.run(0.7f);
    EXPECT_TRUE(r.targetLine->activeSelf());
}

TEST(CueBallInHand, PointerOverAnotherBallMakesItWait) {
    Rig r;
    r.addBall(5, {-3.0f, -0.6f});
    r.frame();
    r.balls->CUE_DROP = true;
    Hand h{r};
    h.press();
    h.dragTo({-2.7f, -0.3f, 0});
    Vec3 before = r.cueBall->position();
    // The test is on the pointer, not the cue ball, and on x and y separately: here both differ by
    // 0.1.
    h.dragTo({-2.9f, -0.5f, 0}); // within 0.38 of ball 5 in x and y
    EXPECT_EQ(r.cueBall->position(), before);
    h.release();
}

TEST(CueBallInHand, DroppedOnABallItGoesBackWhereTheDragBegan) {
    Rig r;
    r.addBall(5, {-3.0f, -0.6f});
    r.frame();
    r.balls->CUE_DROP = true;
    Hand h{r};
    h.press();
    // 0.4 below ball 5: the pointer is clear of it, the cue ball is not.
    h.dragTo({-2.8f, -1.0f, 0});
    // The pointer is 0.4 from ball 5 in y, just outside the 0.38 limit, so the ball may follow.
    // The centres are then 0.4 apart, less than the 0.48 of two radii of 0.24, so the balls
    // overlap. The asserts confirm this first, since otherwise the return to the start would prove
    // nothing.
    h.dragTo({-3.0f, -1.0f, 0});
    ASSERT_NEAR(r.cueBall->position().x, -3.0f, 1e-3f);
    ASSERT_LT(distance(r.cueBall->position(), r.objectBalls[5]->position()), 0.48f);
    h.release();
    EXPECT_EQ(r.cueBall->position(), Rig::kCueStart);
    EXPECT_FALSE(r.balls->if_CUEONHAND);
}

TEST(Respot, PottedCueBallComesBackOnTheFirstFreeArcPoint) {
    Rig r;
    r.frame();
    // The odd height matters too: the check for z = -0.24 below shows that the re-spot resets
    // depth as well as x and y.
    r.cueBall->setPosition({8, 8, 3}); // in a pocket
    // Starts off, so that finding it on afterwards shows the re-spot itself puts the ball in hand.
    r.balls->CUE_DROP = false;
    r.controller->hooks.WhiteBallPosition();
    placement::BreakArea a{Rig::kCueStart, 0, 180, 1};
    // Step 0 lies straight left of the marker, at (-1, 0) from it; the search begins at step 1,
    // one degree further, at about (-1.00, 0.02).
    Vec2 expected = placement::OneOnOneGabPoint(a, 1);
    EXPECT_NEAR(r.cueBall->position().x, expected.x, 1e-4f);
    EXPECT_NEAR(r.cueBall->position().y, expected.y, 1e-4f);
    EXPECT_FLOAT_EQ(r.cueBall->position().z, -0.24f);
    EXPECT_TRUE(r.balls->CUE_DROP);
    EXPECT_EQ(r.placement->lastRespot().arcStep, 1);
    EXPECT_EQ(r.controller->FirstPos.xy(), Rig::kCueStart.xy());
    EXPECT_TRUE(r.cueBall->getComponent<LockZPosition>()->ballActive);
}

TEST(Respot, BallOnTheArcPushesItFurther) {
    Rig r;
    placement::BreakArea a{Rig::kCueStart, 0, 180, 1};
    // The area `a` has to match the rig's own marker settings, or the blocker would miss the point
    // the search tries first.
    r.addBall(3, placement::OneOnOneGabPoint(a, 1));
    r.frame();
    r.controller->hooks.WhiteBallPosition();
    int step = r.placement->lastRespot().arcStep;
    EXPECT_GT(step, 1);
    EXPECT_FALSE(r.placement->lastRespot().fellBack);
}

TEST(Respot, FullyBlockedArcFallsBackToTheNearestFreePoint) {
    // Balls all round the arc and on the marker: the nearest free point of the cloth instead.
    Rig full;
    full.addBall(1, Rig::kCueStart.xy());
    int n = 2;
    // Steps of 26 degrees from 0 to 338 give 14 balls, numbers 2 to 15, and `n` ends at 16.
    // Neighbours on the unit circle are about 0.45 apart, so an arc point midway between two is
    // only about 0.23 from each, well inside the 0.5 clearance.
    for (int deg = 0; deg < 360 && n <= 15; deg += 26, ++n) {
        float rad = float(deg) * zb::kDegToRad;
        full.addBall(n, Rig::kCueStart.xy() + Vec2{std::cos(rad), std::sin(rad)});
    }
    full.frame();
    std::vector<std::string> lines;
    // The sink writes to a local vector by reference, so it must be removed before `lines` goes
    // out of scope. It takes lines of every level; the test asks only that the fallback logs
    // something.
    int sink = zb::log::addSink([&](zb::log::Level, std::string_view l) { lines.emplace_back(l); });
    full.controller->hooks.WhiteBallPosition();
    zb::log::removeSink(sink);
    const auto& res = full.placement->lastRespot();
    EXPECT_TRUE(res.fellBack);
    EXPECT_TRUE(res.found);
    Vec3 at = full.cueBall->position();
    // Distances are measured from z = 0, not from the cue ball's resting depth, the same way the
    // placement rules tests probe a point.
    for (int b = 1; b < n; ++b)
        EXPECT_GE(distance(Vec3{at.x, at.y, 0}, full.objectBalls[std::size_t(b)]->position()), 0.5f) << b;
    EXPECT_FALSE(lines.empty());
}

// ---- the table camera ----

struct ScreenCase {
    const char* name;
    Vec2 screen;
};

class CameraLetterboxTest : public testing::TestWithParam<ScreenCase> {};

// No frame is run: the viewport must be right as soon as the component is added, and again right
// after the resize. The expected rectangle is in fractions of the screen, hence the divisions. The
// aspect check does not rely on that rule, so it would also catch an error in it.
TEST_P(CameraLetterboxTest, CameraShowsSixteenByNine) {
    zb::Engine engine;
    zb::Object& o = engine.createObject("Main Camera");
    auto& cam = o.addComponent<zb::Camera>();
    cam.overrideScreenSize(GetParam().screen);
    auto& adjust = o.addComponent<CameraAdjustSize>();
    zb::Rect expected = touch::LetterboxViewport({16, 9}, GetParam().screen);
    EXPECT_EQ(adjust.Viewport(), expected);
    zb::Rect px = cam.pixelRect();
    Vec2 s = GetParam().screen;
    EXPECT_NEAR(px.x / s.x, expected.x, 1e-4f);
    EXPECT_NEAR(px.y / s.y, expected.y, 1e-4f);
    EXPECT_NEAR(px.width / s.x, expected.width, 1e-4f);
    EXPECT_NEAR(px.height / s.y, expected.height, 1e-4f);
    EXPECT_NEAR(px.width / px.height, 16.0f / 9.0f, 1e-3f);
    // A resized window keeps the aspect.
    cam.overrideScreenSize(Vec2{1000, 1000});
    EXPECT_NEAR(cam.pixelRect().width / cam.pixelRect().height, 16.0f / 9.0f, 1e-3f);
}

// Against 16:9, about 1.78, the screens are equal, wider (2340 / 1080 is about 2.17) and taller
// (1024 / 768 is about 1.33).
INSTANTIATE_TEST_SUITE_P(Screens, CameraLetterboxTest,
                         testing::Values(ScreenCase{"SixteenByNine", {1280, 720}},
                                         ScreenCase{"Wider", {2340, 1080}},
                                         ScreenCase{"Taller", {1024, 768}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
