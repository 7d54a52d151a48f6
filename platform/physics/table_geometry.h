#pragma once
// The shape of the pool table: the playing field, the cushion noses, the six pockets with their jaws, and
// the holes the balls drop into. Its defaults are the game's table: the table scene builds its colliders
// from it, the table picture draws it, and the physics tests and benchmarks play on it, so what is drawn
// and measured is what the balls meet.
//
// Real proportions, in ball diameters D: a corner pocket's mouth between the jaw points is 2.0 D with
// facings cut at 142 degrees to the cushion and a shelf of 0.6 D before the hole; a side pocket's mouth
// is 2.25 D with facings at 104 degrees and almost no shelf. Both throats narrow going in. A ball drops
// once its centre passes the edge of the hole (the fall line), not when it first reaches the pocket.
#include "platform/core/math.h"

#include <array>
#include <vector>

namespace zb {

struct PocketCut {
    float mouth = 0;       // between the two jaw points
    float facingAngle = 0; // degrees between the cushion nose and the jaw facing
    float shelf = 0;       // from the mouth line to the near edge of the hole
    float holeRadius = 0;
};

struct TablePocket {
    Vec2 jawA, jawB;             // where the cushion noses end (jawA on the rail met first going round)
    Vec2 mouthCentre;            // halfway between the jaw points
    Vec2 outward;                // unit: from the field into the pocket
    Vec2 facingEndA, facingEndB; // the far ends of the jaw facings, at the back of the pocket
    Vec2 holeCentre;
    float holeRadius = 0;
    bool side = false;
};

// One straight wall face from `a` to `b`; the side the balls are on is to the left going from a to b.
// Cushion noses and jaw facings are cushions; the back of a pocket is not (a ball only gets there on
// its way down).
struct TableWall {
    Vec2 a, b;
    bool pocketBack = false;
};

struct TableGeometry {
    // The cloth inside the cushion noses.
    Vec2 centre{0, -1.6f};
    float halfLength = 5.42f;
    float halfWidth = 2.71f;
    float ballRadius = 0.24f;
    float ballZ = -0.24f;
    // Pockets in ball radii, as above.
    PocketCut corner{2.0f * 0.48f, 142.0f, 0.6f * 0.48f, 0.44f};
    PocketCut side{2.25f * 0.48f, 104.0f, 0.1f * 0.48f, 0.38f};
    // How far the back of a pocket lies beyond the hole's far edge.
    float pocketBackGap = 0.12f;
    // The box behind each wall face: its thickness away from the balls and its height.
    float cushionDepth = 0.5f;
    float cushionHeight = 1.2f;

    // Pockets: top-left, top-middle, top-right, bottom-left, bottom-middle, bottom-right.
    TablePocket pocket(int index) const;
    std::array<TablePocket, 6> pockets() const;
    // Every wall face: the six cushion noses, twelve jaw facings and six pocket backs.
    std::vector<TableWall> walls() const;
    // A ball whose centre lies within this distance of a hole's centre has dropped; a trigger sphere of
    // this radius less the ball's radius fires exactly then.
    float fallTriggerRadius(int index) const;
    // The field's corners.
    Vec2 min() const { return {centre.x - halfLength, centre.y - halfWidth}; }
    Vec2 max() const { return {centre.x + halfLength, centre.y + halfWidth}; }
};

} // namespace zb
