// The geometry of aiming: the cue angle, the drag turn, the guide lines and which of them a sweep shows.
#include "table/aiming/aim_rules.h"

#include <gtest/gtest.h>

using namespace aiming;
using zb::Quat;
using zb::Vec3;

namespace {

// The stroke runs from the detector (behind the ball on the cue's +x) through the ball centre.
Vec3 strokeDirection(Quat cue) {
    return -(cue * Vec3::right());
}

TEST(AimFactor, RunsFromPointSixToOneOverTheAimStats) {
    const float expected[] = {0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    for (int stat = 0; stat <= 4; ++stat)
        EXPECT_FLOAT_EQ(MakeDecimalNosForCueAim(stat), expected[stat]) << "aim stat " << stat;
}

TEST(CueAngle, PointsTheStrokeAtTheTargetFromEverySide) {
    Vec3 ball{1.5f, -0.5f, -0.24f};
    for (int deg = 0; deg < 360; deg += 15) {
        float r = float(deg) * zb::kDegToRad;
        Vec3 target = ball + Vec3{std::cos(r), std::sin(r), 0} * 2.0f;
        Quat q = CueRotationToward(ball, target);
        Vec3 d = strokeDirection(q);
        EXPECT_NEAR(d.x, std::cos(r), 1e-4f) << deg;
        EXPECT_NEAR(d.y, std::sin(r), 1e-4f) << deg;
        EXPECT_NEAR(d.z, 0, 1e-5f);
        float angle = CueAngleDegrees(ball, target);
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
        EXPECT_NEAR(std::fmod(angle - float(deg) + 720.0f, 360.0f), 180.0f, 1e-3f) << deg;
    }
}

TEST(CueAngle, BlendedTurnApproachesTheTargetAndStopsOnIt) {
    Vec3 ball{0, 0, -0.24f}, target{0, 3, -0.24f};
    Quat cue = Quat::identity();
    float before = zb::angleBetween(cue, CueRotationToward(ball, target));
    cue = TurnCueToward(cue, ball, target, 10.0f * 0.016f);
    float after = zb::angleBetween(cue, CueRotationToward(ball, target));
    EXPECT_LT(after, before);
    EXPECT_GT(after, 0.0f);
    // A long frame never overshoots: the blend is capped at 1.
    cue = TurnCueToward(cue, ball, target, 10.0f * 0.5f);
    EXPECT_NEAR(zb::angleBetween(cue, CueRotationToward(ball, target)), 0.0f, 0.05f);
    // A target on the ball itself leaves the cue alone.
    EXPECT_EQ(TurnCueToward(cue, ball, ball, 1.0f), cue);
}

TEST(AngleBetweenThreePoints, UsesTheXDifferenceFirst) {
    Vec3 B{0, 0, 0};
    // A straight on from below (B - A = +y), C to the right: atan2(-1, 0) - atan2(0, 1) = -90 -> 90.
    EXPECT_NEAR(AngleBetweenThreePoints({0, -1, 0}, B, {1, 0, 0}), 90.0f, 1e-4f);
    // C straight beyond B (B - C = -y): |atan2(0,-1) - atan2(0,1)| = 180.
    EXPECT_NEAR(AngleBetweenThreePoints({0, -1, 0}, B, {0, 1, 0}), 180.0f, 1e-4f);
    // C back on the side of A: 0.
    EXPECT_NEAR(AngleBetweenThreePoints({0, -1, 0}, B, {0, -2, 0}), 0.0f, 1e-4f);
    // The difference is not wrapped: it can exceed 180.
    float a = AngleBetweenThreePoints({-0.01f, 1, 0}, B, {0.01f, 1, 0});
    EXPECT_GT(a, 270.0f);
}

struct HeadLineCase {
    const char* name;
    int aimStat;
    float cutOffset; // object ball's sideways offset from the stroke line, in ball diameters
};

class HeadLineTest : public testing::TestWithParam<HeadLineCase> {};

// The cue ball travels along +y from the origin; the object ball is 3 units ahead, offset sideways.
TEST_P(HeadLineTest, LinesFollowTheContactGeometry) {
    const HeadLineCase& c = GetParam();
    const float radius = 0.12f;
    Vec3 start{0, 0, 0};
    Quat cue = CueRotationToward(start, {0, 5, 0});
    Vec3 right = cue * Vec3::right(), up = cue * Vec3::up();
    Vec3 ball{c.cutOffset * 2 * radius, 3, 0};
    // Where the cue ball centre meets the object ball when travelling along +y.
    float dx = ball.x;
    float along = std::sqrt(4 * radius * radius - dx * dx);
    Vec3 end{0, ball.y - along, 0};
    Vec3 normal = (end - ball).normalized();
    Vec3 contact = ball + normal * radius;
    Vec3 collisionSphere = contact + normal * radius; // equals `end` on a clean sweep
    float aim = MakeDecimalNosForCueAim(c.aimStat);

    HeadLine h = ComputeHeadLine(start, end, collisionSphere, ball, right, up, aim);
    Vec3 u = (ball - end).normalized();
    EXPECT_NEAR(distance(h.objectFrom, ball), 0, 1e-5f);
    // The object ball goes along the line of centres, as long as aim x cos(cut).
    Vec3 objectLine = h.objectTo - h.objectFrom;
    EXPECT_NEAR(objectLine.length(), aim * std::abs(u.y), 1e-4f);
    EXPECT_NEAR(dot(objectLine.normalized(), u), 1.0f, 1e-4f);
    // The cue ball leaves square to the line of centres, forward (away from where it came from).
    Vec3 deflect = h.deflectTo - h.deflectFrom;
    EXPECT_NEAR(distance(h.deflectFrom, end), 0, 1e-5f);
    EXPECT_NEAR(deflect.length(), aim * std::abs(u.x), 1e-4f);
    if (deflect.length() > 1e-4f) {
        EXPECT_NEAR(dot(deflect.normalized(), u), 0.0f, 1e-4f);
        EXPECT_GT(deflect.y, -1e-5f);
        // It leaves on the side opposite to the object ball's offset.
        EXPECT_LT(deflect.x * c.cutOffset, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, HeadLineTest,
    testing::Values(HeadLineCase{"FullHitStat3", 3, 0}, HeadLineCase{"FullHitStat4", 4, 0},
                    HeadLineCase{"HalfBallLeft", 0, -0.5f}, HeadLineCase{"HalfBallRight", 2, 0.5f},
                    HeadLineCase{"ThinRight", 4, 0.9f}, HeadLineCase{"ThinLeft", 1, -0.9f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeadLine, FullHitObjectLineIsTheAimFactorLong) {
    // Aim stat 3 gives 0.9, aim stat 4 gives 1.0; a full hit leaves no deflection.
    for (auto [stat, length] : {std::pair{3, 0.9f}, std::pair{4, 1.0f}}) {
        Quat cue = CueRotationToward({0, 0, 0}, {4, 0, 0});
        Vec3 end{2, 0, 0}, ball{2.24f, 0, 0};
        HeadLine h = ComputeHeadLine({0, 0, 0}, end, end, ball, cue * Vec3::right(), cue * Vec3::up(),
                                     MakeDecimalNosForCueAim(stat));
        EXPECT_NEAR((h.objectTo - h.objectFrom).length(), length, 1e-5f) << "aim stat " << stat;
        EXPECT_NEAR((h.deflectTo - h.deflectFrom).length(), 0, 1e-5f);
    }
}

TEST(DragTurn, LargerAxisWinsAndTheSideOfTheBallSetsTheSign) {
    DragFrame f;
    f.ball = {0, 0};
    f.deltaTime = 1.0f / 60;
    f.distanceMoved = 0.1f;
    f.touchSensitivity = 1.5f;
    const float gain = 1.5f * 0.05f; // slow drags use the floor of the gain

    f.mouseX = 2, f.mouseY = 1, f.pointer = {0.5f, -1}; // below the ball: x as it is
    EXPECT_FLOAT_EQ(DragTurnDegrees(f), 2 * gain);
    f.pointer = {0.5f, 1}; // above the ball: x negated
    EXPECT_FLOAT_EQ(DragTurnDegrees(f), -2 * gain);
    f.mouseX = 1, f.mouseY = -3, f.pointer = {1, 1}; // right of the ball: y as it is
    EXPECT_FLOAT_EQ(DragTurnDegrees(f), -3 * gain);
    f.pointer = {-1, 1}; // left of the ball: y negated
    EXPECT_FLOAT_EQ(DragTurnDegrees(f), 3 * gain);
    f.mouseX = 0, f.mouseY = 0;
    EXPECT_FLOAT_EQ(DragTurnDegrees(f), 0);
}

TEST(DragTurn, GainGrowsWithFastDragsUpToItsCap) {
    DragFrame f;
    f.mouseX = 1;
    f.pointer = {0, -1};
    f.touchSensitivity = 1.5f;
    f.deltaTime = 0.1f;
    f.distanceMoved = 20; // 20 * 1.5 * 0.1 = 3 -> 0.15
    EXPECT_NEAR(DragTurnDegrees(f), 0.15f, 1e-6f);
    f.distanceMoved = 1e6f; // capped at 6
    EXPECT_FLOAT_EQ(DragTurnDegrees(f), 6.0f);
}

TEST(DragTurn, TurnIsSetAtOnceOrBlendedOnALegalBall) {
    Quat cue = Quat::euler(0, 0, 350);
    Quat set = ApplyDragTurn(cue, 15, false, 1.0f / 60);
    EXPECT_NEAR(set.eulerAngles().z, 5.0f, 1e-3f);
    Quat blended = ApplyDragTurn(cue, 15, true, 1.0f / 300); // 100 * dt = 1/3
    EXPECT_NEAR(zb::angleBetween(cue, blended), 5.0f, 1e-2f);
    Quat full = ApplyDragTurn(cue, 15, true, 1.0f / 50); // 100 * dt = 2, capped at 1
    EXPECT_NEAR(zb::angleBetween(full, set), 0.0f, 1e-2f);
}

TEST(GhostCircle, PointsStartAtTwentyDegreesAndCloseTheLoop) {
    auto p = CirclePoints(20, 0.95f * 0.12f, 0.95f * 0.12f);
    ASSERT_EQ(p.size(), 21u);
    float r = 0.95f * 0.12f;
    EXPECT_NEAR(p[0].x, std::sin(20 * zb::kDegToRad) * r, 1e-6f);
    EXPECT_NEAR(p[0].y, std::cos(20 * zb::kDegToRad) * r, 1e-6f);
    for (const Vec3& q : p) {
        EXPECT_NEAR(q.xy().length(), r, 1e-5f);
        EXPECT_EQ(q.z, 0);
    }
    EXPECT_NEAR(distance(p.front(), p.back()), 0, 1e-5f);
}

struct GuideCase {
    const char* name;
    AimSituation situation;
    bool wrongBall, ghost, collideFirst, headLine, showLines;
    CardAction cards, joker;
    int material;
};

class GuideTest : public testing::TestWithParam<GuideCase> {};

TEST_P(GuideTest, SweepResultPicksTheGuides) {
    const GuideCase& c = GetParam();
    AimGuides g = DecideGuides(c.situation);
    EXPECT_EQ(g.wrongBall, c.wrongBall);
    EXPECT_EQ(g.ghostCircle, c.ghost);
    EXPECT_EQ(g.collideFirst, c.collideFirst);
    EXPECT_EQ(g.headLine, c.headLine);
    EXPECT_EQ(g.showLines, c.showLines);
    EXPECT_EQ(g.cards, c.cards);
    EXPECT_EQ(g.joker, c.joker);
    EXPECT_EQ(g.materialBall, c.material);
}

AimSituation aimAt(int ball) {
    AimSituation s;
    s.ballNumber = ball;
    return s;
}
template <class F> AimSituation with(AimSituation s, F change) {
    change(s);
    return s;
}

using CA = CardAction;
INSTANTIATE_TEST_SUITE_P(
    Situations, GuideTest,
    testing::Values(
        GuideCase{"Cushion", aimAt(-1), false, true, false, false, false, CA::Lower, CA::Lower, 0},
        GuideCase{"CushionOpponentTurnKeepsCards", with(aimAt(-1), [](auto& s) { s.playersTurn = false; }),
                  false, true, false, false, false, CA::Keep, CA::Lower, 0},
        GuideCase{"OwnRank", with(aimAt(7), [](auto& s) { s.handHoldsRank = true; }), false, true, true, true,
                  false, CA::Lift, CA::Lower, 7},
        GuideCase{"OwnRankSuperTable",
                  with(aimAt(12),
                       [](auto& s) {
                           s.handHoldsRank = true;
                           s.superTable = true;
                       }),
                  false, true, true, true, true, CA::Lift, CA::Lower, 12},
        GuideCase{"RankNotHeld", aimAt(3), false, true, true, true, false, CA::Lower, CA::Lower, 3},
        GuideCase{"OwnRankWhileCueBallInHand",
                  with(aimAt(5),
                       [](auto& s) {
                           s.handHoldsRank = true;
                           s.cueInHand = true;
                       }),
                  false, true, true, true, false, CA::Lower, CA::Lower, 5},
        GuideCase{"OpponentAimsAtPlayersRank",
                  with(aimAt(5),
                       [](auto& s) {
                           s.handHoldsRank = true;
                           s.playersTurn = false;
                       }),
                  false, true, true, true, false, CA::Keep, CA::Lower, 5},
        GuideCase{"JokerWithoutRight", aimAt(14), true, false, false, false, false, CA::Lower, CA::Lower, 14},
        GuideCase{"JokerWithoutRightSuperTable", with(aimAt(15), [](auto& s) { s.superTable = true; }), true,
                  false, false, false, false, CA::Lower, CA::Lower, 15},
        GuideCase{"JokerWithRight", with(aimAt(15), [](auto& s) { s.jokerRight = true; }), false, true, true,
                  true, false, CA::Lower, CA::Lift, 15},
        GuideCase{"JokerWithRightButCueBallInHand",
                  with(aimAt(14),
                       [](auto& s) {
                           s.jokerRight = true;
                           s.cueInHand = true;
                       }),
                  true, false, false, false, false, CA::Lower, CA::Lower, 14}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
