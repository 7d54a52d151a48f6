// The aim on a small table: which drags turn the cue, the wheel and arrow keys, the tap turn, and the
// guides and cards that the aim sweep drives.
#include "match/joker_flip.h"
#include "table_rig.h"

#include <functional>

using rig::Rig;
using zb::Vec2;
using zb::Vec3;

namespace {

// A point on the cloth away from every ball (below the cue ball, so a rightward drag turns the cue up).
constexpr Vec3 kDragFrom{-1.0f, -2.2f, 0};

float angleDiff(float a, float b) {
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return std::abs(d);
}

// Presses at `from` and moves right by `step` pixels per frame for `moves` frames; returns the cue angle
// after each frame (index 0: the press frame).
std::vector<float> dragRight(Rig& r, Vec3 from, int moves, float step = 20) {
    std::vector<float> angles;
    Vec2 p = r.screen(from);
    r.input.injectMouseMove(p);
    r.input.injectMouseDown(p);
    r.frame();
    angles.push_back(r.cueAngle());
    for (int i = 0; i < moves; ++i) {
        p.x += step;
        r.input.injectMouseMove(p);
        r.frame();
        angles.push_back(r.cueAngle());
    }
    r.input.injectMouseUp(p);
    r.frame();
    return angles;
}

struct TableKind {
    const char* name;
    bool twoPlayer;
};

class DragTest : public testing::TestWithParam<TableKind> {};

TEST_P(DragTest, FirstFrameOfADragNeverTurnsTheCue) {
    Rig r({.twoPlayer = GetParam().twoPlayer});
    r.aimAt({2, -0.6f, -0.24f});
    r.frame(2);
    float start = r.cueAngle();
    auto angles = dragRight(r, kDragFrom, 4);
    EXPECT_EQ(angles[0], start) << "the press frame";
    EXPECT_EQ(angles[1], start) << "the drag's first moving frame";
    EXPECT_GT(angleDiff(angles[2], start), 0.01f) << "later frames turn";
    EXPECT_GT(angleDiff(angles[4], start), angleDiff(angles[2], start));
    // Below the ball a rightward drag turns the cue counter-clockwise.
    EXPECT_GT(std::fmod(angles[4] - start + 360.0f, 360.0f), 0.0f);
    EXPECT_LT(std::fmod(angles[4] - start + 360.0f, 360.0f), 180.0f);
}

TEST_P(DragTest, DragStartingOnThePowerBarNeverTurnsTheCue) {
    Rig r({.twoPlayer = GetParam().twoPlayer});
    r.frame();
    r.shotBar->ShowShotBar();
    r.frame();
    float start = r.cueAngle();
    // Press on the bar, then slide onto the cloth and on over it.
    Vec2 p = r.screen(Vec3{-7.5f, 2.0f, 0});
    r.input.injectMouseMove(p);
    r.input.injectMouseDown(p);
    r.frame();
    ASSERT_TRUE(r.shotBar->mouseDown);
    Vec2 onCloth = r.screen(kDragFrom);
    for (int i = 0; i <= 10; ++i) {
        r.input.injectMouseMove(lerp(p, onCloth, float(i) / 10));
        r.frame();
        EXPECT_EQ(r.cueAngle(), start) << "frame " << i;
    }
    for (int i = 0; i < 5; ++i) {
        onCloth.x += 25;
        r.input.injectMouseMove(onCloth);
        r.frame();
        EXPECT_EQ(r.cueAngle(), start) << "over the cloth, frame " << i;
    }
}

TEST_P(DragTest, DragWhileBallsRollNeverTurnsTheCue) {
    Rig r({.twoPlayer = GetParam().twoPlayer});
    r.frame();
    r.balls->BALLS_IN_MOTION = true;
    float start = r.cueAngle();
    auto angles = dragRight(r, kDragFrom, 6);
    for (float a : angles)
        EXPECT_EQ(a, start);
    EXPECT_TRUE(r.controller->startRotate);
}

TEST_P(DragTest, DragWhileTheSpinSelectorIsHeldNeverTurnsTheCue) {
    Rig r({.twoPlayer = GetParam().twoPlayer});
    zb::Object& selector = r.engine.createObject("BackgroundAlpha");
    auto& spin = selector.addComponent<SpinController>();
    r.controller->cueSpinObject = &selector;
    r.frame();
    spin.mouseDown = true;
    float start = r.cueAngle();
    for (float a : dragRight(r, kDragFrom, 6))
        EXPECT_EQ(a, start);
}

INSTANTIATE_TEST_SUITE_P(Tables, DragTest,
                         testing::Values(TableKind{"Solo", false}, TableKind{"TwoPlayer", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Drag, OpponentsTurnIgnoresThePlayersDrag) {
    Rig r({.twoPlayer = true});
    r.two->isLocalPlayer = false;
    r.frame();
    float start = r.cueAngle();
    for (float a : dragRight(r, kDragFrom, 6))
        EXPECT_EQ(a, start);
}

TEST(KeyAim, ArrowsAndWheelTurnInFineSteps) {
    Rig r;
    r.frame(2);
    float start = r.cueAngle();
    // Each input is given two frames: a press of a key just released is seen a frame later.
    auto press = [&](zb::Key key, zb::KeyModifiers m = {}) {
        r.input.injectKeyPress(key, m);
        r.frame(2);
    };
    press(zb::Key::Left);
    EXPECT_NEAR(r.cueAngle(), std::fmod(start + 0.1f, 360.0f), 1e-3f);
    press(zb::Key::Right);
    press(zb::Key::Right);
    EXPECT_NEAR(angleDiff(r.cueAngle(), start), 0.1f, 1e-3f);
    r.input.injectWheel({0, 3});
    r.frame();
    EXPECT_NEAR(angleDiff(r.cueAngle(), start), 0.2f, 1e-3f);
    press(zb::Key::Left, {.shift = true});
    EXPECT_NEAR(angleDiff(r.cueAngle(), start), 1.2f, 1e-3f);
}

TEST(KeyAim, KeysDoNothingWhileBallsRollOrADialogIsOpen) {
    Rig r;
    r.frame(2);
    float start = r.cueAngle();
    r.balls->BALLS_IN_MOTION = true;
    r.input.injectKeyPress(zb::Key::Left);
    r.input.injectWheel({0, 5});
    r.frame();
    EXPECT_EQ(r.cueAngle(), start);
    r.balls->BALLS_IN_MOTION = false;
    bool dialog = true;
    r.aim->keyAim.dialogOpen = [&] { return dialog; };
    r.input.injectKeyPress(zb::Key::Right);
    r.frame();
    EXPECT_EQ(r.cueAngle(), start);
    // The controls hidden (a shot being struck, the cue ball in hand) count as not aiming.
    dialog = false;
    r.targetLine->setActive(false);
    r.input.injectKeyPress(zb::Key::Right);
    r.frame();
    EXPECT_EQ(r.cueAngle(), start);
    r.targetLine->setActive(true);
    r.input.injectKeyPress(zb::Key::Right);
    r.frame();
    EXPECT_NEAR(angleDiff(r.cueAngle(), start), 0.1f, 1e-3f);
}

// A tap: press, hold for `held` seconds (optionally sliding by `slide` pixels), release; with the mouse or
// with a finger of a touch screen.
void tapAt(Rig& r, Vec3 world, float held, float slide = 0, bool mouse = true) {
    Vec2 p = r.screen(world);
    constexpr std::int64_t kFinger = 7;
    if (mouse) {
        r.input.injectMouseMove(p);
        r.frame();
        r.input.injectMouseDown(p);
    } else {
        r.input.injectTouch(kFinger, zb::TouchPhase::Began, p);
    }
    r.frame();
    r.run(held - rig::kFrame);
    if (slide != 0) {
        p.x += slide;
        if (mouse)
            r.input.injectMouseMove(p);
        else
            r.input.injectTouch(kFinger, zb::TouchPhase::Moved, p);
        r.frame();
    }
    if (mouse)
        r.input.injectMouseUp(p);
    else
        r.input.injectTouch(kFinger, zb::TouchPhase::Ended, p);
    r.frame();
}

struct TapCase {
    const char* name;
    float held;
    float slide;
    bool mouse;
    bool turns;
};

class TapTurnTest : public testing::TestWithParam<TapCase> {};

TEST_P(TapTurnTest, OnlyAStillTapTurnsTheCueToThePoint) {
    const TapCase& c = GetParam();
    Rig r;
    r.aimAt({2, -0.6f, -0.24f});
    r.frame(2);
    float start = r.cueAngle();
    Vec3 tapped{-2.5f, 1.2f, -0.24f}; // straight above the cue ball
    tapAt(r, tapped, c.held, c.slide, c.mouse);
    r.run(1.2f);
    EXPECT_EQ(r.tap->taps, c.turns ? 1 : 0);
    float toTap = aiming::CueAngleDegrees(r.cueBall->position(), tapped);
    if (c.turns) {
        EXPECT_LT(angleDiff(r.cueAngle(), toTap), 1.0f);
    } else {
        // (A sliding finger is also a drag, which turns the cue a hair; nothing like the tap's turn.)
        EXPECT_LT(angleDiff(r.cueAngle(), start), 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Taps, TapTurnTest,
                         testing::Values(TapCase{"FingerShort", 0.25f, 0, false, true},
                                         TapCase{"FingerTooQuick", 0.05f, 0, false, false},
                                         TapCase{"FingerTooLong", 0.7f, 0, false, false},
                                         TapCase{"FingerMoved", 0.25f, 6, false, false},
                                         // A mouse click aims whatever its length, unless the mouse moved.
                                         TapCase{"MouseQuick", 0.02f, 0, true, true},
                                         TapCase{"MouseShort", 0.25f, 0, true, true},
                                         TapCase{"MouseLong", 0.7f, 0, true, true},
                                         TapCase{"MouseMoved", 0.25f, 6, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TapTurn, IgnoredWhileTheSpinSelectorIsOpen) {
    Rig r;
    r.aimAt({2, -0.6f, -0.24f});
    r.frame(2);
    float start = r.cueAngle();
    ClickToPoint::touchPointactive = false;
    tapAt(r, {-2.5f, 1.2f, -0.24f}, 0.25f);
    r.run(1.2f);
    EXPECT_EQ(r.tap->taps, 0);
    EXPECT_EQ(r.cueAngle(), start);
}

TEST(TapTurn, StopsAfterOneSecondAndWhenBallsRoll) {
    Rig r;
    r.aimAt({2, -0.6f, -0.24f});
    r.frame(2);
    r.controller->touchPoint = {-2.5f, 1.2f, -0.24f};
    r.controller->hooks.StartCueRot();
    r.frame(3);
    float early = r.cueAngle();
    r.balls->BALLS_IN_MOTION = true;
    r.frame(5);
    EXPECT_EQ(r.cueAngle(), early);
    r.balls->BALLS_IN_MOTION = false;
    r.controller->hooks.StartCueRot();
    r.run(1.1f);
    float settled = r.cueAngle();
    // Past the second the routine is gone: moving the point does not turn the cue any more.
    r.controller->touchPoint = {2, -2.5f, -0.24f};
    r.frame(10);
    EXPECT_EQ(r.cueAngle(), settled);
}

// ---- the guides ----

TEST(Guides, CushionAheadShowsOnlyTheCueBallLine) {
    Rig r;
    r.aimAt({-2.5f, 5, -0.24f}); // straight up at the top cushion
    r.frame(2);
    EXPECT_FALSE(r.controller->ballCollideFirst);
    EXPECT_FALSE(r.wrongBall->activeSelf());
    EXPECT_TRUE(r.circle->activeSelf());
    EXPECT_FALSE(r.line2->enabled());
    EXPECT_FALSE(r.line3->enabled());
    // The line runs from the ball to where its centre meets the cushion (0.24 short of its face).
    EXPECT_NEAR(r.line->position(1).y, 1.8f - 0.24f, 1e-3f);
    EXPECT_NEAR(r.circle->position().y, 1.8f - 0.24f, 1e-3f);
}

TEST(Guides, FullHitOnASuperTableDrawsAnObjectLineOfTheAimFactor) {
    for (auto [stat, length] : {std::pair{3, 0.9f}, std::pair{4, 1.0f}}) {
        Rig r;
        GameManager::Instance().isSuper = true;
        r.controller->cueAim = CueAiming::MakeDecimalNosForCueAim(stat);
        r.addBall(7, {0, -0.6f});
        r.aimAt({0, -0.6f, -0.24f});
        r.frame(2);
        EXPECT_TRUE(r.controller->ballCollideFirst);
        EXPECT_TRUE(r.line3->enabled());
        EXPECT_TRUE(r.line2->enabled());
        EXPECT_NEAR(distance(r.line3->position(0), r.line3->position(1)), length, 1e-3f)
            << "aim stat " << stat;
        EXPECT_NEAR(distance(r.line2->position(0), r.line2->position(1)), 0, 1e-3f);
        EXPECT_NEAR(r.controller->endPosition.x, -0.48f, 1e-3f);
    }
}

TEST(Guides, PlainTableHidesTheObjectAndDeflectionLines) {
    Rig r;
    r.addBall(7, {0, -0.6f});
    r.aimAt({0, -0.6f, -0.24f});
    r.frame(2);
    EXPECT_TRUE(r.controller->ballCollideFirst);
    EXPECT_TRUE(r.circle->activeSelf());
    EXPECT_FALSE(r.line2->enabled());
    EXPECT_FALSE(r.line3->enabled());
    EXPECT_FALSE(r.line3o->enabled());
}

TEST(Guides, AimedRankOfTheHandIsLiftedAndLoweredAgain) {
    Rig r;
    r.addBall(7, {0, -0.6f});
    r.dealHand({3, 7, 7, 12});
    r.aimAt({0, -0.6f, -0.24f});
    r.frame(2);
    for (Card& c : r.hand.cards)
        EXPECT_FLOAT_EQ(c.cardObject->position().y, c.rank == 7 ? 3.3f : 3.19f) << c.rank;
    EXPECT_EQ(r.controller->myrubbedCards, (std::vector<int>{7, 7}));
    // A strike takes a card out of the hand while the others are lifted: what is remembered stays right.
    r.hand.cards.erase(r.hand.cards.begin());
    EXPECT_EQ(r.controller->myrubbedCards, (std::vector<int>{7, 7}));
    r.aimAt({-2.5f, 5, -0.24f}); // away at a cushion
    r.frame();
    for (Card& c : r.hand.cards)
        EXPECT_FLOAT_EQ(c.cardObject->position().y, 3.19f) << c.rank;
    EXPECT_TRUE(r.controller->myrubbedCards.empty());
}

TEST(Guides, CardsStayDownWhileTheCueBallIsInHand) {
    Rig r;
    r.addBall(7, {0, -0.6f});
    r.dealHand({7});
    r.balls->if_CUEONHAND = true;
    r.aimAt({0, -0.6f, -0.24f});
    r.frame(2);
    EXPECT_FLOAT_EQ(r.hand.cards[0].cardObject->position().y, 3.19f);
}

struct JokerCase {
    const char* name;
    bool jokerRight;
};

class JokerAimTest : public testing::TestWithParam<JokerCase> {};

TEST_P(JokerAimTest, JokerNeedsTheJokerRight) {
    Rig r;
    zb::Object& jokerCard = r.engine.createObject("JokerCard");
    jokerCard.setPosition({1, 3.19f, -1});
    r.solo->JokerCard = &jokerCard;
    r.game->P1firstBallPot = GetParam().jokerRight;
    r.addBall(14, {0, -0.6f});
    r.dealHand({2, 5});
    r.aimAt({0, -0.6f, -0.24f});
    r.frame(2);
    bool right = GetParam().jokerRight;
    EXPECT_EQ(r.wrongBall->activeSelf(), !right);
    EXPECT_EQ(r.circle->activeSelf(), right);
    EXPECT_EQ(r.controller->ballCollideFirst, right);
    EXPECT_EQ(r.controller->isJokerUp, right);
    EXPECT_FLOAT_EQ(jokerCard.position().y, right ? 3.3f : 3.19f);
    for (Card& c : r.hand.cards)
        EXPECT_FLOAT_EQ(c.cardObject->position().y, 3.19f) << "no card lifts";
    EXPECT_TRUE(r.controller->myrubbedCards.empty());
    EXPECT_EQ(r.aim->lastGuides().wrongBall, !right);
    if (!right) {
        // The marker sits on the ball aimed at, wherever the guides' parent is.
        EXPECT_NEAR(r.wrongBall->position().x, 0, 1e-4f);
        EXPECT_NEAR(r.wrongBall->position().y, -0.6f, 1e-4f);
        // A second joker elsewhere: the marker follows the aim to it.
        r.addBall(15, {0, 1.2f});
        r.aimAt({0, 1.2f, -0.24f});
        r.frame(2);
        EXPECT_TRUE(r.wrongBall->activeSelf());
        EXPECT_NEAR(r.wrongBall->position().x, 0, 1e-4f);
        EXPECT_NEAR(r.wrongBall->position().y, 1.2f, 1e-4f);
    }
    // Turning away lowers a lifted joker card.
    r.aimAt({-2.5f, 5, -0.24f});
    r.frame();
    EXPECT_FLOAT_EQ(jokerCard.position().y, 3.19f);
    EXPECT_FALSE(r.controller->isJokerUp);
    EXPECT_FALSE(r.wrongBall->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Rights, JokerAimTest,
                         testing::Values(JokerCase{"WithoutRight", false}, JokerCase{"WithRight", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sweep is remembered while nothing moves: each of these changes alone must show at the next frame.
TEST(Guides, FollowABallThatMovesWhileTheCueStaysStill) {
    Rig r;
    zb::Object& seven = r.addBall(7, {0, -0.6f});
    r.aimAt({0, -0.6f, -0.24f});
    r.frame(2);
    ASSERT_TRUE(r.controller->ballCollideFirst);
    struct Step {
        const char* change;
        std::function<void()> apply;
        bool ballAhead;
        float endX; // where the cue ball's centre stops at the ball
    };
    const Step steps[] = {
        {"the ball moved out of the line",
         [&] {
             seven.setPosition({0, 1.5f, -0.24f});
         },
         false, 0},
        {"moved back into it",
         [&] {
             seven.setPosition({0, -0.6f, -0.24f});
         },
         true, -0.48f},
        {"moved along it, farther",
         [&] {
             seven.setPosition({0.6f, -0.6f, -0.24f});
         },
         true, 0.12f},
        {"the ball taken off the table", [&] { seven.setActive(false); }, false, 0},
        {"put back", [&] { seven.setActive(true); }, true, 0.12f},
    };
    for (const Step& step : steps) {
        step.apply();
        r.frame(2);
        EXPECT_EQ(r.controller->ballCollideFirst, step.ballAhead) << step.change;
        if (step.ballAhead) {
            EXPECT_NEAR(r.controller->endPosition.x, step.endX, 1e-3f) << step.change;
        }
    }
}

TEST(Guides, NothingIsRedrawnWhileBallsRoll) {
    Rig r;
    r.addBall(7, {0, -0.6f});
    r.aimAt({0, -0.6f, -0.24f});
    r.frame(2);
    Vec3 end = r.controller->endPosition;
    r.balls->BALLS_IN_MOTION = true;
    r.aimAt({-2.5f, 5, -0.24f});
    r.frame(2);
    EXPECT_EQ(r.controller->endPosition, end);
    EXPECT_TRUE(r.controller->ballCollideFirst);
}

} // namespace
