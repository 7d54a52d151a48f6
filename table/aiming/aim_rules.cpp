/*
 * Works out cue angles, drag turns, guide lines and guide visibility from plain values, keeping no
 * state between calls. Pointing at a target goes from CueAngleDegrees() through
 * CueRotationToward() to the blended TurnCueToward(), while dragging feeds the result of
 * DragTurnDegrees() into ApplyDragTurn(). DecideGuides() says which guides appear, and
 * ComputeHeadLine() supplies the end points of the lines.
 */
#include "table/aiming/aim_rules.h"

#include <algorithm>
#include <cmath>

using zb::Quat;
using zb::Vec3;

namespace aiming {

float MakeDecimalNosForCueAim(int dec) {
    return float(dec + 6) / 10.0f;
}

float AngleBetweenThreePoints(Vec3 A, Vec3 B, Vec3 C) {
    float toC = std::atan2(B.x - C.x, B.y - C.y);
    float toA = std::atan2(B.x - A.x, B.y - A.y);
    // The difference is not folded to 180: directions of 170 and -170 degrees give 340, not 20.
    // ComputeHeadLine() relies on this with its test above 270.
    return std::abs(toC - toA) * zb::kRadToDeg;
}

float CueAngleDegrees(Vec3 ball, Vec3 target) {
    Vec3 d = target - ball;
    // A target straight to the right gives 0 + 180 = 180. One straight to the left gives 180 + 180
    // = 360, which fmod brings back to 0.
    float angle = std::atan2(d.y, d.x) * zb::kRadToDeg + 180.0f;
    angle = std::fmod(angle, 360.0f);
    return angle < 0 ? angle + 360.0f : angle;
}

Quat CueRotationToward(Vec3 ball, Vec3 target) {
    return Quat::axisAngle(Vec3::forward(), CueAngleDegrees(ball, target));
}

Quat TurnCueToward(Quat current, Vec3 ball, Vec3 target, float t) {
    // Same point as the ball: no direction to turn to.
    if ((target - ball).xy().sqrLength() < 1e-12f)
        return current;
    return zb::slerp(current, CueRotationToward(ball, target), std::min(t, 1.0f));
}

float DragTurnDegrees(const DragFrame& f) {
    float a;
    if (std::abs(f.mouseX) > std::abs(f.mouseY)) {
        a = f.mouseX;
        if (f.pointer.y > f.ball.y)
            a = -a;
    } else {
        a = f.mouseY;
        if (f.pointer.x < f.ball.x)
            a = -a;
    }
    // The product is raised to at least 1.5, so slow drags turn at a steady gain of 0.075: an axis
    // value of 2 turns 0.15 degrees. The cap of 6 is reached when the product is 120.
    float gain = std::min(std::max(f.distanceMoved * f.touchSensitivity * f.deltaTime, 1.5f) * 0.05f, 6.0f);
    return a * gain;
}

Quat ApplyDragTurn(Quat current, float degrees, bool blend, float deltaTime) {
    Vec3 e = current.eulerAngles();
    float z = std::fmod(e.z + degrees, 360.0f);
    // fmod keeps the sign of its input: 5 degrees turned by -15 gives -10, which becomes 350.
    if (z < 0)
        z += 360.0f;
    Quat turned = Quat::euler(e.x, e.y, z);
    if (!blend)
        return turned;
    return zb::slerp(current, turned, std::min(100.0f * deltaTime, 1.0f));
}

HeadLine ComputeHeadLine(Vec3 linePos, Vec3 endPosition, Vec3 collisionSphere, Vec3 hitBall, Vec3 cueRight,
                         Vec3 cueUp, float cueAim) {
    HeadLine h;
    h.objectFrom = hitBall;
    // The object ball leaves along the line of centres; a full hit (|u . r| = 1) gives the whole factor.
    Vec3 u = (hitBall - collisionSphere).normalized();
    h.objectTo = hitBall + u * (cueAim * std::abs(dot(u, cueRight)));

    // The cue ball leaves square to the line of centres, longer the thinner the cut.
    Vec3 w = (hitBall - endPosition).normalized();
    float s = std::abs(dot(w, cueUp));
    Vec3 offset = w * (cueAim * s);
    Vec3 e = endPosition + Quat::axisAngle(Vec3::forward(), -90.0f) * offset;
    float angle = AngleBetweenThreePoints(linePos, endPosition, e);
    // The offset has two square directions, and the cue ball must take the one leading onward. The
    // angle compares its incoming travel with the reverse of the deflection, so a value near 0 or
    // 360, such as 40, means the line points back toward linePos and the opposite turn is used.
    if (angle < 90.0f || angle > 270.0f)
        e = endPosition + Quat::axisAngle(Vec3::forward(), 90.0f) * offset;
    h.deflectFrom = endPosition;
    h.deflectTo = e;
    return h;
}

std::vector<Vec3> CirclePoints(int segments, float xradius, float yradius) {
    // At least one segment is needed, since the step divides by this number.
    segments = std::max(segments, 1);
    std::vector<Vec3> points;
    points.reserve(std::size_t(segments) + 1);
    float a = 20.0f;
    // The loop includes i == segments to close the outline: 4 segments give 20, 110, 200, 290 and
    // 380 degrees, the last being the first point again.
    for (int i = 0; i <= segments; ++i) {
        float rad = a * zb::kDegToRad;
        points.push_back({std::sin(rad) * xradius, std::cos(rad) * yradius, 0});
        a += 360.0f / float(segments);
    }
    return points;
}

AimGuides DecideGuides(const AimSituation& s) {
    AimGuides g;
    bool playable = s.ballNumber >= 1 && s.ballNumber <= 15;
    // Negative numbers map to material 0, while 0 and numbers above 15 pass through unchanged.
    if (!playable) {
        // A cushion (or anything that is not a numbered ball): only the cue-ball line and the circle.
        g.materialBall = s.ballNumber < 0 ? 0 : s.ballNumber;
        g.wrongBall = false;
        g.ghostCircle = true;
        g.collideFirst = false;
        g.showLines = false;
        g.joker = CardAction::Lower;
        if (s.playersTurn)
            g.cards = CardAction::Lower;
        return g;
    }
    g.materialBall = s.ballNumber;
    // On the other player's turn, or before the hand is dealt, cards stays at Keep and the aimed
    // rank's cards do not move.
    if (s.playersTurn && s.handSet)
        g.cards = s.handHoldsRank && !s.cueInHand ? CardAction::Lift : CardAction::Lower;

    bool joker = s.ballNumber >= 14;
    // Balls 1 to 13 pass whatever the joker flags say; 14 and 15 need the right to pot and a cue
    // ball that is not in hand.
    if (!joker || (s.jokerRight && !s.cueInHand)) {
        g.headLine = true;
        g.collideFirst = true;
        g.wrongBall = false;
        g.ghostCircle = true;
        g.showLines = s.superTable;
        g.joker = joker ? CardAction::Lift : CardAction::Lower;
        return g;
    }
    // A joker without the right to pot it: the marker says so and nothing is lifted.
    g.joker = CardAction::Lower;
    g.wrongBall = true;
    g.ghostCircle = false;
    g.collideFirst = false;
    g.showLines = false;
    return g;
}

} // namespace aiming
