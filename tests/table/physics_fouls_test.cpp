// Fouls and pots as real physics produces them: the ball set up on the cloth, the shot struck through the
// shot request, the facts recorded by the balls' contacts and pockets, and the judging that follows.
#include "app/scenes/table_scene.h"
#include "game/balls_manager.h"
#include "game/card_deck.h"
#include "game/game_manager.h"
#include "game/static_string.h"
#include "match/game_controller.h"
#include "match/joker_flip.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/ball_renderer.h"
#include "table/funnle_controller.h"
#include "table/lock_z_position.h"
#include "table/placement/joker_ro.h"
#include "table/shot_controller.h"
#include "tests/table/table_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using zb::Vec3;

namespace {

constexpr Vec3 C = TableLayout::kFieldCentre;
constexpr float Z = TableLayout::kBallZ;

// A straight pot into the bottom-left corner: the object ball 1.2 from the pocket on the diagonal, the
// cue ball close behind it, so it still slides at the contact and stops there (a stun shot).
struct StraightPot {
    Vec3 pocket = TableLayout::PocketCentre(3);
    Vec3 dir = Vec3{1, 1, 0}.normalized();
    Vec3 object() const { return {pocket.x + dir.x * 1.2f, pocket.y + dir.y * 1.2f, Z}; }
    Vec3 cue() const { return {pocket.x + dir.x * 1.9f, pocket.y + dir.y * 1.9f, Z}; }
};

int rankNotIn(const CardDeck& hand) {
    for (int r = 1; r <= 13; ++r)
        if (!hand.Contian(r))
            return r;
    return 0;
}

// A table ready for a shot with only `keep` on the cloth, past its opening shot.
void setUp(TableFixture& t, std::initializer_list<int> keep, bool opening = false) {
    ASSERT_TRUE(t.waitReady());
    t.clearTableExcept(keep);
    t.game().BallsStriked = !opening;
    t.run(0.2f);
}

const GameController::JudgedShot& shoot(TableFixture& t, Vec3 target, int steps) {
    int before = t.game().judgedShots;
    t.strike(target, steps);
    EXPECT_TRUE(t.waitJudged());
    EXPECT_EQ(t.game().judgedShots, before + 1);
    return t.game().lastJudged;
}

} // namespace

TEST(PhysicsFouls, CueBallStraightIntoAPocketIsCueDropWithOnePocketContact) {
    TableFixture t(true, 41);
    setUp(t, {7});
    t.place(7, {C.x + 3, C.y + 1.5f, Z});
    StraightPot p;
    t.place(0, p.object());
    t.run(0.2f);
    auto& j = shoot(t, p.pocket, 12);
    EXPECT_EQ(j.message, StaticString::potedCueBall);
    EXPECT_EQ(j.pickUp, StaticString::potedCueBall);
    EXPECT_FALSE(j.firstBallTouched);
    EXPECT_EQ(j.band, 1);
    // Re-spotted in hand for the next shot.
    EXPECT_TRUE(t.waitReady(10));
    EXPECT_TRUE(t.inPlay(0));
    EXPECT_TRUE(t.registry().CUE_DROP);
    EXPECT_EQ(t.game().RedCardCount, 1);
}

TEST(PhysicsFouls, MissingEveryBallIsDidntHitBall) {
    TableFixture t(true, 42);
    setUp(t, {5});
    t.place(5, {C.x + 3, C.y + 2, Z});
    t.place(0, {C.x - 2, C.y, Z});
    t.run(0.2f);
    auto& j = shoot(t, {C.x - 2, C.y - 3, Z}, 20);
    EXPECT_EQ(j.message, StaticString::faultCueBallDidntStrike);
    EXPECT_FALSE(j.firstBallTouched);
}

TEST(PhysicsFouls, SoftTouchThatReachesNoCushionIsNoContact) {
    TableFixture t(true, 43);
    setUp(t, {6});
    t.place(6, {C.x + 0.75f, C.y, Z});
    t.place(0, {C.x, C.y, Z});
    t.run(0.2f);
    auto& j = shoot(t, t.ball(6).position(), 1); // one power step: a soft touch
    for (auto& tag : t.game().BallTouchBeforeStrike)
        ADD_FAILURE() << tag << " reached a cushion";
    EXPECT_TRUE(j.firstBallTouched);
    EXPECT_EQ(j.firstBall, 6);
    EXPECT_EQ(j.band, 0);
    EXPECT_EQ(j.message, StaticString::invalidShotNoBandContact);
}

TEST(PhysicsFouls, PottingARankNotInTheHandIsWrongNumber) {
    TableFixture t(true, 44);
    ASSERT_TRUE(t.waitReady());
    int wrong = rankNotIn(*t.game().SoloDeck);
    ASSERT_GT(wrong, 0);
    setUp(t, {wrong});
    StraightPot p;
    t.place(wrong, p.object());
    t.place(0, p.cue());
    t.run(0.2f);
    auto& j = shoot(t, p.object(), 15);
    EXPECT_FALSE(t.inPlay(wrong));
    EXPECT_EQ(j.message, StaticString::wrongNumber);
    EXPECT_FALSE(j.validPot);
    EXPECT_FALSE(t.game().P1firstBallPot);
    auto& potted = GameManager::Instance().CurrentPottedBalls;
    EXPECT_NE(std::find(potted.begin(), potted.end(), wrong), potted.end());
}

TEST(PhysicsFouls, LegalPotTurnsTheJokerCardAndStrikesTheRankAtTheNextTurn) {
    TableFixture t(true, 45);
    ASSERT_TRUE(t.waitReady());
    GameController& g = t.game();
    int rank = g.SoloDeck->GetListNumber().front();
    int held = int(g.SoloDeck->GetByNumber(rank).size());
    setUp(t, {rank});
    StraightPot p;
    t.place(rank, p.object());
    t.place(0, p.cue());
    t.run(0.2f);
    int left = g.CardsLeftCount;
    auto& j = shoot(t, p.object(), 15);
    EXPECT_TRUE(j.message.empty()) << j.message;
    EXPECT_TRUE(j.validPot);
    EXPECT_FALSE(j.fault);
    EXPECT_TRUE(g.P1firstBallPot);
    EXPECT_TRUE(g.JokerCard->getComponent<JokerFlip>()->Face);
    EXPECT_FALSE(g.SoloDeck->Contian(rank));
    // +1 for the joker card face up, -1 for each struck card.
    EXPECT_EQ(g.CardsLeftCount, left + 1 - held);
    EXPECT_EQ(g.CardsDroppedCount, held);
    EXPECT_EQ(g.CardsLeftCount, g.SoloDeck->Count() + 1);
    EXPECT_EQ(g.RedCardCount, 0);

    // The potted ball waits out of sight, then the net takes it: it rolls down the chute to its end.
    auto* funnel = FunnleController::Instance;
    ASSERT_NE(funnel, nullptr);
    t.run(3);
    EXPECT_EQ(funnel->released, 1);
    t.run(3);
    zb::Vec3 inNet = t.ball(rank).position();
    EXPECT_NEAR(inNet.x, 7.45f, 0.3f);
    EXPECT_LT(inNet.y, -4.0f) << "at the bottom of the chute";
    EXPECT_TRUE(t.ball(rank).getComponent<zb::BallRenderer>()->enabled()) << "visible in the net";
    EXPECT_TRUE(funnel->DROPLIST.empty());
}

TEST(PhysicsFouls, JokerPottedWithoutTheRightIsNoJokerAndComesBack) {
    TableFixture t(true, 46);
    setUp(t, {14});
    StraightPot p;
    t.place(14, p.object());
    t.place(0, p.cue());
    t.run(0.2f);
    auto& j = shoot(t, p.object(), 15);
    EXPECT_EQ(j.message, StaticString::noLicsense);
    EXPECT_TRUE(j.jokerDropped);
    EXPECT_TRUE(t.game().JokerPoted.empty());
    // Re-spotted at the top place (the other joker is off the cloth).
    EXPECT_TRUE(t.inPlay(14));
    auto* ro = t.engine.find("JokerSpot")->getComponent<JokerRo>();
    EXPECT_NEAR(t.ball(14).position().x, ro->topPos.x, 1e-3f);
    EXPECT_NEAR(t.ball(14).position().y, ro->topPos.y, 1e-3f);
}

TEST(PhysicsFouls, HittingAJokerFirstWithoutPottingOneIsJokerFail) {
    TableFixture t(true, 47);
    setUp(t, {15});
    GameController& g = t.game();
    auto* joker = g.JokerCard->getComponent<JokerFlip>();
    g.P1firstBallPot = true;
    joker->Face = true;
    g.UpdateLeftCount(false);
    t.place(15, {C.x + 1, C.y, Z});
    t.place(0, {C.x - 1, C.y, Z});
    t.run(0.2f);
    auto& j = shoot(t, t.ball(15).position(), 12);
    EXPECT_TRUE(j.jokerTouched);
    EXPECT_EQ(j.message, StaticString::noJkPoted);
    EXPECT_FALSE(g.P1firstBallPot);
    EXPECT_FALSE(joker->Face);
}

TEST(PhysicsFouls, OpeningShotThatSendsNoBallToACushionIsInvalidStrike) {
    TableFixture t(true, 48);
    setUp(t, {3}, true);
    t.place(3, {C.x + 3, C.y + 2, Z});
    t.place(0, {C.x - 2, C.y, Z});
    t.run(0.2f);
    auto& j = shoot(t, {C.x - 2, C.y - 3, Z}, 20);
    EXPECT_TRUE(j.openingShot);
    EXPECT_EQ(j.message, StaticString::invalidStrike);
}

namespace {

// A stand-in for a physics fault: keeps one ball moving for ever.
class Perpetual : public zb::Component {
public:
    zb::Rigidbody* body = nullptr;

protected:
    void fixedUpdate() override {
        if (body)
            body->setVelocity({0, 0.8f, 0});
    }
};

} // namespace

TEST(ShotEnd, ABallThatNeverSettlesStillEndsTheShotAfterTheBoundAndIsLogged) {
    TableFixture t(true, 49);
    setUp(t, {2});
    t.place(2, {C.x + 3, C.y - 1, Z});
    t.place(0, {C.x - 2, C.y, Z});
    t.run(0.2f);
    std::vector<std::string> errors;
    int sink = zb::log::addSink([&](zb::log::Level level, std::string_view line) {
        if (level == zb::log::Level::Error)
            errors.emplace_back(line);
    });
    t.controller().maxShotSeconds = 8;
    auto& perpetual = t.ball(2).addComponent<Perpetual>();
    perpetual.body = t.ball(2).getComponent<zb::Rigidbody>();
    t.strike({C.x - 2, C.y + 2, Z}, 10);
    t.run(0.5f);
    perpetual.setEnabled(false); // the fault stays: the ball keeps gliding, it is only no longer pushed
    t.ball(2).getComponent<LockZPosition>()->minVelocity = 0;
    t.ball(2).getComponent<LockZPosition>()->minAngularVelocity = 0;
    t.ball(2).getComponent<zb::Rigidbody>()->setSleepThreshold(0);
    t.world->setSettings([&] {
        zb::TablePhysics s = t.world->settings();
        s.rollingResistance = 0;
        s.slidingFriction = 0;
        return s;
    }());
    ASSERT_TRUE(t.waitJudged(30));
    zb::log::removeSink(sink);
    EXPECT_GE(t.controller().shotRollSeconds, 8.0f);
    EXPECT_LT(t.controller().shotRollSeconds, 9.0f);
    EXPECT_TRUE(zb::approxEqual(t.ball(2).getComponent<zb::Rigidbody>()->velocity(), {}));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("still rolling"), std::string::npos);
    EXPECT_FALSE(t.registry().BALLS_IN_MOTION);
}
