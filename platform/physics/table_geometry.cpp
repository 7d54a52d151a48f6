#include "platform/physics/table_geometry.h"

#include <cmath>

namespace zb {
namespace {

// A pocket from its two jaw points. `alongA` points along the nose of jaw A's cushion toward the pocket,
// `alongB` the same for jaw B; `outward` is the pocket's centre line.
TablePocket makePocket(const PocketCut& cut, Vec2 jawA, Vec2 jawB, Vec2 outward, float backGap, bool side) {
    TablePocket p;
    p.side = side;
    p.jawA = jawA;
    p.jawB = jawB;
    p.mouthCentre = (jawA + jawB) * 0.5f;
    p.outward = outward;
    p.holeRadius = cut.holeRadius;
    float depth = cut.shelf + cut.holeRadius;
    p.holeCentre = p.mouthCentre + outward * depth;
    // Each facing leans in from the centre line's direction by (facingAngle - 90 - half the jaw turn):
    // for a corner (jaws at 45 degrees to the mouth) 142 gives 7 degrees, for a side 104 gives 14.
    float lean = side ? cut.facingAngle - 90.0f : cut.facingAngle - 135.0f;
    float back = cut.shelf + 2 * cut.holeRadius + backGap;
    float half = cut.mouth / 2;
    float inward = std::tan(lean * kDegToRad);
    Vec2 across = (jawB - jawA).normalized();
    p.facingEndA = p.mouthCentre + outward * back - across * (half - back * inward);
    p.facingEndB = p.mouthCentre + outward * back + across * (half - back * inward);
    return p;
}

} // namespace

TablePocket TableGeometry::pocket(int index) const {
    Vec2 lo = min(), hi = max();
    float jc = corner.mouth / std::sqrt(2.0f); // jaw points' distance from the corner along each rail
    float js = side.mouth / 2;
    float d = std::sqrt(0.5f);
    switch (index) {
    case 0:
        return makePocket(corner, {lo.x + jc, hi.y}, {lo.x, hi.y - jc}, {-d, d}, pocketBackGap, false);
    case 1:
        return makePocket(side, {centre.x + js, hi.y}, {centre.x - js, hi.y}, {0, 1}, pocketBackGap, true);
    case 2:
        return makePocket(corner, {hi.x, hi.y - jc}, {hi.x - jc, hi.y}, {d, d}, pocketBackGap, false);
    case 3:
        return makePocket(corner, {lo.x, lo.y + jc}, {lo.x + jc, lo.y}, {-d, -d}, pocketBackGap, false);
    case 4:
        return makePocket(side, {centre.x - js, lo.y}, {centre.x + js, lo.y}, {0, -1}, pocketBackGap, true);
    default:
        return makePocket(corner, {hi.x - jc, lo.y}, {hi.x, lo.y + jc}, {d, -d}, pocketBackGap, false);
    }
}

std::array<TablePocket, 6> TableGeometry::pockets() const {
    std::array<TablePocket, 6> all;
    for (int i = 0; i < 6; ++i)
        all[std::size_t(i)] = pocket(i);
    return all;
}

float TableGeometry::fallTriggerRadius(int index) const {
    return pocket(index).holeRadius - ballRadius;
}

std::vector<TableWall> TableGeometry::walls() const {
    // Going round the table counter-clockwise (field on the left): each pocket's jaw A ends the cushion
    // before it and its jaw B starts the next one.
    const int order[6] = {5, 2, 1, 0, 3, 4}; // bottom-right, top-right, top-middle, top-left, ...
    std::vector<TableWall> out;
    std::array<TablePocket, 6> p = pockets();
    for (int k = 0; k < 6; ++k) {
        const TablePocket& here = p[std::size_t(order[k])];
        const TablePocket& next = p[std::size_t(order[(k + 1) % 6])];
        out.push_back({here.jawB, next.jawA, false}); // the cushion nose between two pockets
    }
    for (const TablePocket& q : p) {
        // The throat: in along facing A, across the back, out along facing B (field side on the left).
        out.push_back({q.jawA, q.facingEndA, false});
        out.push_back({q.facingEndA, q.facingEndB, true});
        out.push_back({q.facingEndB, q.jawB, false});
    }
    return out;
}

} // namespace zb
