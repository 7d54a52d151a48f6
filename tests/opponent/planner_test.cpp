// The opponent's planner on the headless table with real physics: which ball and pocket it picks, from
// layouts built for each rule, and the shot it then plays.
#include "app/scenes/table_scene.h"
#include "game/balls_manager.h"
#include "game/card.h"
#include "game/cards_manager.h"
#include "match/game_controller.h"
#include "opponent/ai_simule.h"
#include "opponent/plan_rules.h"
#include "opponent/targets_ai.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "table/aiming/aim_rules.h"
#include "table/balls_controller.h"
#include "table/cue_controller.h"
#include "table/lock_z_position.h"
#include "table/power/power_rules.h"
#include "tests/table/table_fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

using zb::Vec2;
using zb::Vec3;

namespace {

constexpr float R = TableLayout::kBallRadius;

// The two-player table at the opponent's turn, its balls laid out by the test.
struct Planner {
    TableFixture t{false, 21};
    AI_Simule* ai = nullptr;
    CueController* c = nullptr;
    std::vector<Targets*> allTargets;

    Planner() {
        EXPECT_TRUE(t.waitReady());
        ai = dynamic_cast<AI_Simule*>(BallsController::logicAI);
        c = &t.twoPlayerController();
        c->isLocalPlayer = false;
        allTargets = ai->targetsAI->targets;
        AI_SimuleHook::aijokerpotted = 0;
    }
    // Only the listed balls stay on the cloth, where given; the cue ball goes to `cue`.
    void lay(Vec2 cue, const std::map<int, Vec2>& balls) {
        t.clearTableExcept({});
        for (auto [n, p] : balls) {
            zb::Object& b = t.ball(n);
            b.getComponent<zb::Rigidbody>()->setConstraints(zb::RigidbodyConstraints::FreezePositionZ);
            auto* lock = b.getComponent<LockZPosition>();
            lock->ballActive = true;
            lock->setMeshVisible(true);
            t.place(n, {p.x, p.y, TableLayout::kBallZ});
        }
        t.place(0, {cue.x, cue.y, TableLayout::kBallZ});
    }
    void hand(std::initializer_list<int> ranks) {
        CardDeck& d = CardsManager::Instance->rightDeck;
        d.cards.clear();
        for (int r : ranks) {
            Card card;
            card.rank = r;
            d.cards.push_back(card);
        }
    }
    void pockets(std::initializer_list<int> order) {
        ai->targetsAI->targets.clear();
        for (int p : order)
            ai->targetsAI->targets.push_back(allTargets[std::size_t(p)]);
    }
    Vec2 aimPoint(int pocket) const { return allTargets[std::size_t(pocket)]->object().position().xy(); }
    // The ball the plan chose (0: the cue ball, as a first plan without an open shot leaves it).
    int plan() {
        ai->PlanNow(*c);
        return ai->targetBallController ? BallsManager::BallNumberFromTag(ai->targetBallController->tag())
                                        : -1;
    }
};

// Eight balls around `centre`, touching distance apart: no line from it to any pocket is free.
std::map<int, Vec2> ringAround(Vec2 centre, std::initializer_list<int> numbers) {
    std::map<int, Vec2> out;
    int i = 0;
    for (int n : numbers) {
        float a = float(i++) * 45.0f * zb::kDegToRad;
        out[n] = centre + Vec2{std::cos(a), std::sin(a)} * (2.05f * R);
    }
    return out;
}

Vec2 along(Vec2 from, Vec2 to, float k) {
    return from + (to - from) * k;
}

} // namespace

TEST(Planner, JokersOnlyWithTheJokerRightAndWhileAtMostTwoWerePotted) {
    struct Case {
        const char* name;
        bool jokerRight;
        int jokersPotted;
        int chosen;
    };
    const Case cases[] = {{"no joker right", false, 0, 5},
                          {"joker right", true, 0, 14},
                          {"two jokers potted", true, 2, 14},
                          {"three jokers potted", true, 3, 5}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Planner p;
        Vec2 cue{1, -1.6f};
        // The joker lies straight on the way to the top-right pocket; ball 5, off the line to the
        // bottom-left pocket, needs a cut.
        Vec2 toLeft = (p.aimPoint(3) - cue).normalized();
        p.lay(cue, {{14, along(cue, p.aimPoint(2), 0.5f)},
                    {5, along(cue, p.aimPoint(3), 0.5f) + Vec2{-toLeft.y, toLeft.x} * 0.35f}});
        p.hand({5});
        p.t.game().P2firstBallPot = k.jokerRight;
        AI_SimuleHook::aijokerpotted = k.jokersPotted;
        EXPECT_EQ(p.plan(), k.chosen);
        EXPECT_TRUE(p.ai->haveBallTarget);
        bool jokerPlanned =
            std::find(p.ai->myBallsNo.begin(), p.ai->myBallsNo.end(), 14) != p.ai->myBallsNo.end();
        EXPECT_EQ(jokerPlanned, k.chosen == 14);
    }
}

TEST(Planner, ABallHiddenFromEveryPocketIsNeverChosen) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "ring of balls around 5" : "5 in the open");
        Planner p;
        Vec2 cue{-2, -2.6f};
        Vec2 five = along(cue, p.aimPoint(1), 0.6f); // straight at the top side pocket
        std::map<int, Vec2> balls{{5, five}, {7, {2.5f, -3.2f}}};
        if (hidden)
            balls.merge(ringAround(five, {1, 2, 3, 9, 10, 11, 12, 13}));
        p.lay(cue, balls);
        p.hand({5, 7});
        EXPECT_EQ(p.plan(), hidden ? 7 : 5);
    }
}

TEST(Planner, EqualCutsGoToTheEarlierPocketThenTheLowerNumber) {
    struct Case {
        const char* name;
        std::initializer_list<int> pockets;
        bool sameCorner; // both balls at the top side pocket (else one per top corner)
        int left, right; // numbers of the balls left and right of the middle
        int chosen;
    };
    const Case cases[] = {{"top-left corner listed first", {0, 1, 2, 3, 4, 5}, false, 9, 4, 9},
                          {"top-right corner listed first", {2, 0}, false, 9, 4, 4},
                          {"one pocket, lower number on the right", {1}, true, 9, 4, 4},
                          {"one pocket, lower number on the left", {1}, true, 4, 9, 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Planner p;
        p.pockets(k.pockets);
        // Mirror images about the table's middle line, so both cuts are the same to the last bit.
        Vec2 cue{0, -2.6f};
        Vec2 left = k.sameCorner ? Vec2{-0.5f, -0.2f} : along(cue, p.aimPoint(0), 0.4f);
        Vec2 right{-left.x, left.y};
        p.lay(cue, {{k.left, left}, {k.right, right}});
        p.hand({4, 9});
        EXPECT_EQ(p.plan(), k.chosen);
    }
}

TEST(Planner, NoOpenShotAimsAtTheLastGhostPointAtFullPower) {
    Planner p;
    Vec2 five{-0.8f, -1.0f};
    std::map<int, Vec2> balls = ringAround(five, {1, 2, 3, 9, 10, 11, 12, 13});
    balls[5] = five;
    p.lay({-3, -2.6f}, balls);
    p.hand({5});
    EXPECT_EQ(p.plan(), 0) << "a first plan without an open shot keeps the cue ball as its ball";
    EXPECT_FALSE(p.ai->haveBallTarget);
    // The last pair tried: the last pocket of the list with ball 5.
    Vec2 u = (p.aimPoint(5) - five).normalized();
    Vec2 ghost = five - u * (1.99f * R);
    EXPECT_NEAR(p.ai->targetPoint.x, ghost.x, 1e-4f);
    EXPECT_NEAR(p.ai->targetPoint.y, ghost.y, 1e-4f);
    EXPECT_FLOAT_EQ(power::PullStrength(p.ai->allDistance, p.ai->realHitAngle, p.c->multplyShotPow,
                                        p.c->fullPowerDistance),
                    1.0f);

    // Played through: the cue turns to the ghost point and the strike has all 50 steps, not the last
    // shot's.
    p.c->shotBarSteps = 37;
    int struck = p.c->strikes;
    p.ai->StartAI(*p.c);
    ASSERT_TRUE(p.t.runUntil([&] { return p.c->strikes > struck; }, 15));
    EXPECT_EQ(p.c->shotBarSteps, 50);
    EXPECT_NEAR(p.c->cue->eulerAngles().z, aiming::CueAngleDegrees({-3, -2.6f, 0}, {ghost.x, ghost.y, 0}),
                0.01f);
}

TEST(Planner, NeverACutOfNinetyDegreesOrMore) {
    struct Case {
        const char* name;
        float rise; // the cue ball's height over the ghost point, 2 units to its side
        bool chosen;
    };
    // Toward the bottom side pocket: the cue ball 2 units to the right of the ghost point.
    const Case cases[] = {{"89 degrees", 0.035f, true}, {"90 degrees", 0.0f, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Planner p;
        p.pockets({4});
        Vec2 five{0, -2.0f};
        Vec2 u = (p.aimPoint(4) - five).normalized();
        Vec2 ghost = five - u * (1.99f * R);
        p.lay({ghost.x + 2.0f, ghost.y + k.rise}, {{5, five}});
        p.hand({5});
        p.plan();
        EXPECT_EQ(p.ai->haveBallTarget, k.chosen);
        if (k.chosen) {
            EXPECT_GT(p.ai->realHitAngle, 0);
        }
    }
}

TEST(Planner, ACueAlreadyOnTargetFiresWithoutTurningAndAnyTurnEndsWithinTwoSeconds) {
    for (float start : {0.0f, 180.0f}) {
        SCOPED_TRACE(start);
        Planner p;
        Vec2 cue{1, -1.6f};
        p.lay(cue, {{5, along(cue, p.aimPoint(2), 0.5f)}});
        p.hand({5});
        p.plan();
        float target = aiming::CueAngleDegrees({cue.x, cue.y, 0}, p.ai->targetPoint);
        p.t.frameStep = 1.0f / 60;
        p.c->cue->setRotation(zb::Quat::axisAngle(zb::Vec3::forward(), target + start));
        // Straight to the turn (the wait and the plan are over).
        p.ai->startRoutine(p.ai->rotateandShotCue(p.ai->cueBallStartPosition, p.ai->targetPoint, {}, *p.c),
                           "rotateandShotCue");
        double from = p.t.engine.time().time;
        int struck = p.c->strikes;
        ASSERT_TRUE(p.t.runUntil([&] { return p.c->strikes > struck; }, 6));
        double took = p.t.engine.time().time - from;
        // The pull lasts one second.
        EXPECT_LT(took, (start == 0 ? 0 : AI_Simule::kMaxTurnSeconds) + 1.1);
        EXPECT_GT(took, 0.95);
    }
}

TEST(Planner, StrengthFormulaExtremes) {
    struct Case {
        float all, cosine, stroke, strength;
    };
    // Full power once all * stroke >= 40 * max(cosine, 0.3); thin cuts count as a cosine of 0.3.
    const Case cases[] = {{40, 1, 1.5f, 1},           {0, 1, 1.5f, 0},
                          {4, 1, 1.5f, 0.15f},        {4, 0.1f, 1.5f, 0.5f},
                          {4, 0.3f, 2.5f, 0.833333f}, {12, 0.45f, 1.5f, 1}};
    for (const Case& k : cases) {
        float f = power::PullStrength(k.all, k.cosine, k.stroke);
        EXPECT_NEAR(f, k.strength, 1e-5f) << k.all << " " << k.cosine << " " << k.stroke;
        // The pull ends at 2 f; the strike then has int(100 f) / 2 steps.
        EXPECT_EQ(power::StepsFromDisplacement(2 * f), int(100 * f + 1e-4f) / 2);
    }
}

TEST(Planner, AngleBetweenTwoPointsIsTheRoundedAbsoluteDirection) {
    struct Case {
        Vec3 a, b;
        float degrees;
    };
    const Case cases[] = {{{0, 0, 0}, {1, 0, 0}, 0},       {{0, 0, 0}, {1, 1, 0}, 45},
                          {{0, 0, 0}, {1, -1, 0}, 45},     {{0, 0, 0}, {-1, 0, 0}, 180},
                          {{2, 2, 0}, {2, 5, 0}, 90},      {{0, 0, 0}, {1, 0.6f, 0}, 31},
                          {{0, 0, 0}, {-1, -0.6f, 0}, 149}};
    for (const Case& k : cases)
        EXPECT_EQ(AI_Simule::AngleBetweenTwoPoints(k.a, k.b), k.degrees);
    EXPECT_EQ(std::nearbyint(0.5), 0.0) << "halves go to the even neighbour";
    EXPECT_EQ(std::nearbyint(1.5), 2.0);
}

TEST(Planner, RanksWithJokersFirst) {
    using opponent::PlannableRanks;
    EXPECT_EQ(PlannableRanks({3, 7, 3}, false, 0), (std::vector<int>{3, 7}));
    EXPECT_EQ(PlannableRanks({3, 7}, true, 2), (std::vector<int>{14, 15, 3, 7}));
    EXPECT_EQ(PlannableRanks({3, 7}, true, 3), (std::vector<int>{3, 7}));
}
