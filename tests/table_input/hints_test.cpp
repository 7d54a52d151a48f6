// The hint rings on the balls the player may pot, the ghost circle's outline and the tester's ball drag.
#include "match/joker_flip.h"
#include "table/aiming/ball_focus_circle.h"
#include "table/aiming/circle_line_renderer.h"
#include "table/placement/test_mode.h"
#include "table_rig.h"

using rig::Rig;
using zb::Vec2;
using zb::Vec3;

namespace {

// The ring tests give the game a hand holding just a 7, put a ring component on a few balls, then
// set the game's flags and run frames to see which rings are active. The outline and drag tests
// need no hand and use a bare Rig, the drag one fed by injected pointer input. The game keeps a
// pointer to `soloHand`, so a HintRig has to stay where it was built: a copy's game would still
// look at the first one's hand.
struct HintRig {
    Rig r;
    zb::Object* ringTemplate = nullptr;
    CardDeck soloHand;
    zb::Object* jokerCard = nullptr;

    HintRig() {
        ringTemplate = &r.engine.createObject("HintRing");
        ringTemplate->setTemplate(true);
        ringTemplate->addComponent<zb::SpriteRenderer>();
        jokerCard = &r.engine.createObject("JokerCard");
        jokerCard->addComponent<JokerFlip>();
        r.game->JokerCard = jokerCard;
        Card seven;
        seven.rank = 7;
        soloHand.cards.push_back(seven);
        r.game->SoloDeck = &soloHand;
    }
    BallFocusCircle& ballWithRing(int n, Vec2 at) {
        zb::Object& b = r.addBall(n, at);
        auto& f = b.addComponent<BallFocusCircle>();
        f.ringTemplate = ringTemplate;
        return f;
    }
};

// Times count from the frame that first shows the ring: on at 9.8 s, off at 10.2, still off at
// 24.7 and on again at 25.3, which brackets the changes at 10 and 25.
TEST(HintRing, ShowsOnRanksOfTheHandForTenSecondsThenPausesFifteen) {
    HintRig h;
    auto& seven = h.ballWithRing(7, {0, 0});
    auto& three = h.ballWithRing(3, {1, 0});
    h.r.frame();
    // An assert, because the lines below go through this pointer.
    ASSERT_NE(seven.ring, nullptr);
    EXPECT_FALSE(seven.ring->activeSelf()) << "hidden until a shot may be aimed";
    h.r.game->isplayRing = true;
    h.r.frame();
    EXPECT_TRUE(seven.ring->activeSelf());
    EXPECT_FALSE(three.ring->activeSelf()) << "not a rank of the hand";
    EXPECT_NEAR(seven.ring->position().x, 0, 1e-4f);
    h.r.run(9.8f);
    EXPECT_TRUE(seven.ring->activeSelf());
    h.r.run(0.4f);
    EXPECT_FALSE(seven.ring->activeSelf()) << "pause after ten seconds";
    h.r.run(14.5f);
    EXPECT_FALSE(seven.ring->activeSelf());
    h.r.run(0.6f);
    EXPECT_TRUE(seven.ring->activeSelf()) << "back after the fifteen-second pause";
    // While balls roll the ring hides; out of play it hides too.
    h.r.balls->BALLS_IN_MOTION = true;
    h.r.frame();
    EXPECT_FALSE(seven.ring->activeSelf());
}

// Ball 14 matches no card in the hand, and only `Face` changes between the two checks, so the
// card's face alone must bring the ring up.
TEST(HintRing, JokerRingFollowsTheJokerCardsFace) {
    HintRig h;
    auto& joker = h.ballWithRing(14, {0, 0});
    h.r.frame(); // the match controller's start resets the match
    h.r.game->isplayRing = true;
    h.r.frame(2);
    EXPECT_FALSE(joker.ring->activeSelf());
    h.jokerCard->getComponent<JokerFlip>()->Face = true;
    h.r.frame();
    EXPECT_TRUE(joker.ring->activeSelf());
}

TEST(HintRing, HintButtonHoldsItOnUntilReleased) {
    HintRig h;
    auto& seven = h.ballWithRing(7, {0, 0});
    h.r.frame();
    h.r.game->isplayRing = true;
    // Eleven seconds is one second into the pause, so the ring seen right after the press can come
    // only from the button.
    h.r.run(11);
    EXPECT_FALSE(seven.ring->activeSelf());
    seven.PressHashButton();
    EXPECT_TRUE(seven.ring->activeSelf());
    h.r.run(20);
    EXPECT_TRUE(seven.ring->activeSelf()) << "held on through the pause";
    // The turn's end releases every ring.
    h.r.controller->hooks.ReleaseHintRings();
    EXPECT_FALSE(seven.hasHpress);
    EXPECT_FALSE(seven.ring->activeSelf());
    EXPECT_FLOAT_EQ(seven.secsToNext, -1);
    // A decided match does not hold rings.
    GameManager::Instance().iWon = true;
    seven.PressHashButton();
    EXPECT_FALSE(seven.hasHpress);
    EXPECT_FALSE(seven.ring->activeSelf());
}

TEST(GhostCircle, OutlineIsNinetyFivePercentOfTheCueBallInLocalPoints) {
    Rig r;
    auto& line = r.circle->addComponent<zb::LineRenderer>();
    auto& outline = r.circle->addComponent<CircleLineRenderer>();
    r.frame();
    EXPECT_FALSE(line.useWorldSpace());
    // Twenty segments need 21 points, as the last one repeats the first to close the loop.
    ASSERT_EQ(line.positionCount(), 21);
    EXPECT_FLOAT_EQ(outline.xradius, 0.95f * 0.24f);
    for (const Vec3& p : line.positions())
        EXPECT_NEAR(p.xy().length(), 0.95f * 0.24f, 1e-5f);
}

TEST(TestModeDrag, MovesObjectBallsOnlyWhenSwitchedOn) {
    for (bool on : {false, true}) {
        Rig r;
        TestMode::enabled = on;
        zb::Object& ball = r.addBall(9, {1, -1});
        ball.addComponent<TestMode>();
        r.addBall(4, {3, -1});
        r.frame();
        auto drag = [&](Vec3 to) {
            r.input.injectMouseMove(r.screen(to));
            r.frame();
        };
        // The press lands on the ball's own centre, so later the ball's position can be compared
        // directly with the pointer's target.
        Vec2 p = r.screen(ball.position());
        r.input.injectMouseMove(p);
        r.input.injectMouseDown(p);
        r.frame();
        drag({1.5f, -0.5f, 0});
        drag({2, 0, 0});
        if (on) {
            EXPECT_NEAR(ball.position().x, 2, 1e-3f);
            EXPECT_NEAR(ball.position().y, 0, 1e-3f);
        } else {
            EXPECT_NEAR(ball.position().x, 1, 1e-3f);
        }
        // Never onto another ball, never off the cloth.
        drag({2.8f, -0.9f, 0});
        // (2.8, -0.9) is about 0.22 from ball 4 at (3, -1), so the move is refused and x stays at
        // 2.
        if (on) {
            EXPECT_NEAR(ball.position().x, 2, 1e-3f);
        }
        drag({20, 20, 0});
        if (on) {
            EXPECT_LE(ball.position().x, 5.21f);
            EXPECT_LE(ball.position().y, 1.81f);
        }
        EXPECT_FLOAT_EQ(ball.position().z, -0.24f);
        r.input.injectMouseUp(r.input.pointerPosition());
        r.frame();
        // The switch is static and outlives the Rig. The checks above are EXPECTs, which carry on
        // after a failure; an ASSERT would return early and leave it on for later tests.
        TestMode::enabled = false;
    }
}

} // namespace
