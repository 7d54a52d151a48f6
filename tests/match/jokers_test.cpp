// Jokers: the joker card's right, the praise for a run of joker pots, the re-spotting of potted joker
// balls opposite each other, and the free-spot search that moves a blocked place in steps of 0.1.
#include "app/scenes/table_scene.h"
#include "game/balls_manager.h"
#include "game/card_deck.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "game/static_string.h"
#include "match/game_controller.h"
#include "match/joker_flip.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/text_label.h"
#include "table/lock_z_position.h"
#include "table/placement/joker_ro.h"
#include "table/shot_controller.h"
#include "tests/table/table_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

using zb::Vec3;

namespace {

void pot(TableFixture& t, int n) {
    auto* pocket = t.engine.find("Pocket2")->getComponent<zb::SphereCollider>();
    t.ball(n).getComponent<LockZPosition>()->onTriggerEnter(*pocket);
}

// The facts of an ordinary shot in progress: contact made, past the opening shot.
void shotUnderWay(GameController& g) {
    g.BallsStriked = true;
    g.FirstBallTouched = true;
    g.BallTouchedBand = 1;
}

JokerRo& spot(TableFixture& t) {
    return *t.engine.find("JokerSpot")->getComponent<JokerRo>();
}

float nearestBall(TableFixture& t, Vec3 p, int except) {
    float d = 1e9f;
    for (int n = 0; n <= 15; ++n)
        if (n != except && t.inPlay(n))
            d = std::min(d, distance(t.ball(n).position().xy(), p.xy()));
    return d;
}

} // namespace

TEST(Jokers, PraiseShowsJokerThenTheRunCount) {
    TableFixture t(true, 71);
    ASSERT_TRUE(t.waitReady());
    GameController& g = t.game();
    g.P1firstBallPot = true;
    shotUnderWay(g);
    pot(t, 14);
    EXPECT_EQ(g.JokerDroppedCount, 1);
    EXPECT_TRUE(g.ValidPot);
    EXPECT_EQ(g.JokerPriaseText->text(), "J");
    EXPECT_EQ(g.JokerUint->text(), " O K E R");
    EXPECT_EQ(g.lastPraiseState, "JKCombo");
    pot(t, 15);
    EXPECT_EQ(g.JokerDroppedCount, 2);
    EXPECT_EQ(g.JokerPriaseText->text(), "2");
    EXPECT_EQ(g.JokerUint->text(), " S h o t");
    EXPECT_EQ(g.JokerPoted, (std::vector<std::int32_t>{14, 15}));

    // Both potted in one shot: the first back on the top place (the other was off the cloth), the second
    // opposite the first.
    t.controller().CheckLogic();
    ASSERT_TRUE(t.inPlay(14));
    ASSERT_TRUE(t.inPlay(15));
    EXPECT_TRUE(g.JokerPoted.empty());
    JokerRo& ro = spot(t);
    Vec3 p14 = t.ball(14).position(), p15 = t.ball(15).position();
    EXPECT_NEAR(p14.y, ro.topPos.y, 1e-3f);
    EXPECT_LE(p14.x, ro.topPos.x + 1e-3f);
    EXPECT_NEAR(p15.y, ro.bottomPos.y, 1e-3f);
    EXPECT_LE(p15.x, ro.bottomPos.x + 1e-3f);
    EXPECT_GE(nearestBall(t, p14, 14), ro.clearance - 1e-3f);
    EXPECT_GE(nearestBall(t, p15, 15), ro.clearance - 1e-3f);
    EXPECT_EQ(g.jokerCoinAdditions, 1);
}

TEST(Jokers, CardBallBeforeTheJokerMakesBothValidJokerFirstIsNoJoker) {
    for (bool cardFirst : {true, false}) {
        TableFixture t(true, 72);
        ASSERT_TRUE(t.waitReady());
        GameController& g = t.game();
        int rank = g.SoloDeck->GetListNumber().front();
        shotUnderWay(g);
        if (cardFirst) {
            pot(t, rank);
            pot(t, 14);
            EXPECT_TRUE(g.FaultMessage.empty()) << g.FaultMessage;
            EXPECT_EQ(g.JokerDroppedCount, 1);
        } else {
            pot(t, 14);
            pot(t, rank);
            EXPECT_EQ(g.FaultMessage, StaticString::noLicsense);
            EXPECT_TRUE(g.WasFault);
            EXPECT_TRUE(g.P1firstBallPot == false) << "a card pot after a fault does not earn the right";
        }
    }
}

TEST(Jokers, OccupiedPlaceMovesInStepsOfOneTenth) {
    TableFixture t(true, 73);
    ASSERT_TRUE(t.waitReady());
    t.clearTableExcept({3, 14});
    JokerRo& ro = spot(t);
    // A ball right on the top place and one 0.45 further along: the first free step is 0.4 + 0.45 + 0.4.
    Vec3 top = ro.topPos;
    t.place(3, top);
    t.place(0, {top.x - 0.45f, top.y, top.z});
    ro.SetPos({}, 14, false);
    Vec3 p = t.ball(14).position();
    EXPECT_NEAR(p.y, top.y, 1e-4f);
    float steps = (top.x - p.x) / 0.1f;
    EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "moved in whole steps";
    EXPECT_NEAR(p.x, top.x - 0.9f, 1e-3f);
    EXPECT_GE(nearestBall(t, p, 14), 0.38f - 1e-4f);
    EXPECT_LT(nearestBall(t, {p.x + 0.1f, p.y, p.z}, 14), 0.38f) << "the step before was still blocked";
}

TEST(Jokers, FullyBlockedRowStillEndsOnTheNearestFreePlace) {
    TableFixture t(true, 74);
    ASSERT_TRUE(t.waitReady());
    t.clearTableExcept({2, 3, 4, 5, 14});
    JokerRo& ro = spot(t);
    Vec3 top = ro.topPos;
    // Balls every 0.7 from the top place to the cushion: no place of the row is free.
    int n = 2;
    for (float x = top.x; n <= 5; x -= 0.7f, ++n)
        t.place(n, {x, top.y, top.z});
    t.place(0, {top.x - 2.9f, top.y, top.z});
    EXPECT_TRUE(ro.Blocked({ro.fieldMin.x, top.y, top.z}));
    ro.SetPos({}, 14, false);
    Vec3 p = t.ball(14).position();
    EXPECT_GE(nearestBall(t, p, 14), 0.38f - 1e-4f);
    EXPECT_GE(p.x, ro.fieldMin.x - 1e-4f);
    EXPECT_LE(p.y, ro.fieldMax.y + 1e-4f);
    EXPECT_LT(distance(p.xy(), top.xy()), 0.6f) << "the nearest free place, not some far corner";
    EXPECT_TRUE(t.inPlay(14));
}

TEST(Jokers, SoloWinNeedsTheEmptyHandTheFaceUpCardAndAJokerInTheSameShot) {
    TableFixture t(true, 75);
    ASSERT_TRUE(t.waitReady());
    GameController& g = t.game();
    GameManager& gm = GameManager::Instance();
    gm.commonCoins = 700;
    // Strike all ranks but one from the hand.
    auto ranks = g.SoloDeck->GetListNumber();
    int last = ranks.back();
    for (int r : ranks)
        if (r != last) {
            gm.CurrentPottedBalls.push_back(r);
            EXPECT_FALSE(t.cards().SoloDestroyRank(r)) << "the last rank is left";
        }
    // Potting the last rank alone empties the hand but does not win: the joker is missing.
    shotUnderWay(g);
    pot(t, last);
    EXPECT_TRUE(g.P1firstBallPot);
    t.controller().CheckLogic();
    EXPECT_EQ(g.SoloDeck->Count(), 0);
    EXPECT_FALSE(gm.iWon);
    ASSERT_TRUE(t.waitReady(10));
    // A joker potted with the card face up and the hand empty wins.
    shotUnderWay(g);
    pot(t, 15);
    t.controller().CheckLogic();
    EXPECT_TRUE(gm.iWon);
    EXPECT_EQ(zb::Prefs::shared().getInt("WinDepts"), 1400);
    t.run(5);
    EXPECT_EQ(g.result, "WIN");
}
