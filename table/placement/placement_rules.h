#pragma once
// Where the cue ball may go when it is moved by hand or put back after a pot, free of scene objects.
#include "platform/core/math.h"

#include <vector>

namespace placement {

// The break area: the marker BallsManager.BREAK_POINT and the re-spot arc around it.
struct BreakArea {
    zb::Vec3 breakPoint;  // the marker's position
    float breakYaw = 0;   // the marker's rotation about its y axis, degrees
    float viewAngle = 0;  // start angle offset of the arc (the arc starts at -viewAngle / 2)
    float viewRadius = 1; // radius of the arc
};

// Playing area used for the last-resort re-spot (and by TestMode): the cloth inside the cushions.
struct TableBounds {
    float minX = -5.165136f, maxX = 5.202874f;
    float minY = -3.097622f, maxY = 1.804678f;
    [[nodiscard]] bool contains(zb::Vec2 p) const {
        return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
    }
    zb::Vec2 clamp(zb::Vec2 p) const;
};

// The depth of balls lying on the cloth.
inline constexpr float kBallZ = -0.24f;
// A ball is "in the way" of a hand-moved cue ball within this distance in x and in y.
inline constexpr float kHandClearance = 0.38f;
// A re-spot point is blocked by a ball whose centre is nearer than this.
inline constexpr float kRespotClearance = 0.5f;

// Point k of the arc (OneOnOneGabPoint): angle = yaw - viewAngle / 2 + k degrees from the marker,
// clockwise from +y, at viewRadius.
zb::Vec2 OneOnOneGabPoint(const BreakArea& area, int k);
// Start candidate of the next re-spot (GetRightMostAnglePoint): the marker plus a zero direction, i.e. the
// marker's own x and y.
zb::Vec2 GetRightMostAnglePoint(const BreakArea& area);

// True when `p` lies within kHandClearance in both x and y of any of `balls`.
[[nodiscard]] bool NearAnyBall(zb::Vec2 p, const std::vector<zb::Vec3>& balls);

// Drag of the cue ball in hand: the pointer point `p` (at the cue ball's depth) kept in the half disc of
// radius 1 around the break marker on its side of smaller x. z is kept from `currentZ`.
zb::Vec3 HandDragPosition(zb::Vec3 p, zb::Vec3 breakPoint, float currentZ);

// Result of the re-spot search.
struct RespotResult {
    zb::Vec2 point;
    int arcStep = 0;       // k of the chosen arc point (0 when the fall-back placed it)
    bool fellBack = false; // every arc point was blocked
    bool found = true;     // false only when not even the fall-back found room (the start point is kept)
};

// WhiteBallPosition step 2: from `firstPos`, the first arc point k = 1, 2, ... that no ball centre comes
// within kRespotClearance of. balls[0] is the cue ball (lying on firstPos, so it always moves the search on
// to the arc); balls[1..] are the object balls. The search is bounded to one turn around the arc; when all
// of it is blocked the nearest free point of the table to the break marker is used instead.
[[nodiscard]] RespotResult FindRespot(zb::Vec2 firstPos, const std::vector<zb::Vec3>& balls,
                                      const BreakArea& area, const TableBounds& bounds = {});

// TestMode drag: the pointer clamped to the table area, z kept.
zb::Vec3 TestModePosition(zb::Vec3 pointer, float currentZ, const TableBounds& bounds = {});

} // namespace placement
