#pragma once
// The geometry of aiming, free of scene objects so that both shot controllers and the tests share it:
// the cue's angle toward a point, the drag turn, the guide lines after the first contact, the aim factor
// of the cue stats, and the choice of which guides a sweep result shows.
#include "platform/core/math.h"

#include <vector>

namespace aiming {

// Aim stat of the cue catalogue (0 to 4) to the length factor of the object-ball and deflection lines:
// 0.6, 0.7, 0.8, 0.9, 1.0.
[[nodiscard]] float MakeDecimalNosForCueAim(int dec);

// |atan2(B.x - C.x, B.y - C.y) - atan2(B.x - A.x, B.y - A.y)| in degrees (0 to 360). The x difference is
// the first argument on purpose: the deflection test below is written against exactly this measure.
[[nodiscard]] float AngleBetweenThreePoints(zb::Vec3 A, zb::Vec3 B, zb::Vec3 C);

// The cue turns about z only. To point the stroke (from the detector behind the ball through the ball
// centre) at `target`, the cue's angle is the direction angle of target - ball plus 180 degrees, in [0, 360).
[[nodiscard]] float CueAngleDegrees(zb::Vec3 ball, zb::Vec3 target);
[[nodiscard]] zb::Quat CueRotationToward(zb::Vec3 ball, zb::Vec3 target);
// One blended step of that turn: t is the blend (10 x frame time for the tap turn), capped at 1.
[[nodiscard]] zb::Quat TurnCueToward(zb::Quat current, zb::Vec3 ball, zb::Vec3 target, float t);

// One frame of the drag turn (RotateCueII step 3) while a drag is under way and not in its first frame.
struct DragFrame {
    float mouseX = 0, mouseY = 0; // the "Mouse X" / "Mouse Y" axes this frame
    zb::Vec2 pointer;             // the pointer's world position
    zb::Vec2 ball;                // the cue ball's world position
    float distanceMoved = 0;      // planar distance between the previous drag frame's pointer and this one
    float touchSensitivity = 1.5f;
    float deltaTime = 0;
};
// Degrees the cue's z angle grows by. The larger axis wins; its sign follows the side of the ball the
// pointer is on, so dragging "around" the ball turns the cue the way the finger goes.
[[nodiscard]] float DragTurnDegrees(const DragFrame& frame);
// The cue's rotation after a turn of `degrees` about z (x and y Euler angles kept). When the aim line ends
// on a legal ball the turn is blended by 100 x frame time (capped at 1), so a fine aim is easier to hold.
[[nodiscard]] zb::Quat ApplyDragTurn(zb::Quat current, float degrees, bool blend, float deltaTime);

// The object-ball line and the cue ball's deflection after the contact (DrawHeadLine).
struct HeadLine {
    zb::Vec3 objectFrom, objectTo;   // Line3 / Line3_outer
    zb::Vec3 deflectFrom, deflectTo; // Line2
};
// linePos: the cue-ball centre; endPosition: the cue-ball centre at contact; collisionSphere: the contact
// point pushed out by one radius along the hit normal; hitBall: the object ball's centre; cueRight and
// cueUp: the cue's right axis (along the stick) and up axis (across it, in the table plane).
[[nodiscard]] HeadLine ComputeHeadLine(zb::Vec3 linePos, zb::Vec3 endPosition, zb::Vec3 collisionSphere,
                                       zb::Vec3 hitBall, zb::Vec3 cueRight, zb::Vec3 cueUp, float cueAim);

// The ghost circle's outline: segments + 1 points in the circle object's own coordinates, point i at
// (sin a * xradius, cos a * yradius, 0) with a = 20 + i * 360 / segments degrees.
std::vector<zb::Vec3> CirclePoints(int segments, float xradius, float yradius);

// What the aim sweep found, as the guides need it (DrawTargetLines steps 4 to 7).
struct AimSituation {
    int ballNumber = -1;     // number read from the hit object's tag; -1 when it is not a ball
    bool playersTurn = true; // the local player aims (always on the solo table)
    bool handSet = true;     // the player's hand has been dealt
    bool handHoldsRank = false;
    bool cueInHand = false;  // the cue ball is being moved by hand
    bool jokerRight = false; // the shooter may pot a joker (P1firstBallPot / P2firstBallPot)
    bool superTable = false; // GameManager.isSuper: the object-ball and deflection lines are shown
};

enum class CardAction { Keep, Lower, Lift };

struct AimGuides {
    int materialBall = 0;                // SwitchTargetCircleMaterial argument (0 for a cushion)
    bool wrongBall = false;              // show the WrongBall marker
    bool ghostCircle = true;             // show the ghost circle
    bool collideFirst = false;           // ballCollideFirst
    bool headLine = false;               // draw the object-ball and deflection lines
    bool showLines = false;              // Line2, Line3 and Line3_outer visible
    CardAction cards = CardAction::Keep; // the aimed rank's cards
    CardAction joker = CardAction::Keep; // the shooter's joker card
};
[[nodiscard]] AimGuides DecideGuides(const AimSituation& s);

} // namespace aiming
