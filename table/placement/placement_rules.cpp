#include "table/placement/placement_rules.h"

#include <algorithm>
#include <cmath>

using zb::Vec2;
using zb::Vec3;

namespace placement {
namespace {

// One degree per blocked point: a whole turn of the arc has been tried after this many.
constexpr int kArcSteps = 360;
// Spacing of the fall-back search, in table units.
constexpr float kFallbackStep = 0.1f;

bool blocked(Vec2 p, const std::vector<Vec3>& balls, std::size_t first) {
    Vec3 probe{p.x, p.y, 0};
    for (std::size_t i = first; i < balls.size(); ++i)
        if (zb::distance(balls[i], probe) < kRespotClearance)
            return true;
    return false;
}

} // namespace

Vec2 TableBounds::clamp(Vec2 p) const {
    return {std::clamp(p.x, minX, maxX), std::clamp(p.y, minY, maxY)};
}

Vec2 OneOnOneGabPoint(const BreakArea& area, int k) {
    float alpha = (area.breakYaw + area.viewAngle * -0.5f + float(k)) * zb::kDegToRad;
    return {area.breakPoint.x + std::sin(alpha) * area.viewRadius,
            area.breakPoint.y + std::cos(alpha) * area.viewRadius};
}

Vec2 GetRightMostAnglePoint(const BreakArea& area) {
    // The direction is never set, so the "right-most" point is the marker itself.
    const Vec2 DirFromAngle{};
    return area.breakPoint.xy() + DirFromAngle * area.viewRadius;
}

bool NearAnyBall(Vec2 p, const std::vector<Vec3>& balls) {
    for (const Vec3& b : balls)
        if (std::abs(p.x - b.x) < kHandClearance && std::abs(p.y - b.y) < kHandClearance)
            return true;
    return false;
}

Vec3 HandDragPosition(Vec3 p, Vec3 breakPoint, float currentZ) {
    const Vec3& B = breakPoint;
    float e = Vec3{p.x - B.x, p.y - B.y, -B.z}.length();
    float x;
    if (p.x > B.x)
        x = B.x;
    else if (e > 1)
        x = B.x + (p.x - B.x) / e;
    else
        x = p.x;
    float y = e > 1 ? B.y + (p.y - B.y) / e : p.y;
    return {x, y, currentZ};
}

RespotResult FindRespot(Vec2 firstPos, const std::vector<Vec3>& balls, const BreakArea& area,
                        const TableBounds& bounds) {
    RespotResult r;
    r.point = firstPos;
    int k = 0;
    // The first pass includes the cue ball; once the search has moved on, only the object balls count.
    std::size_t first = 0;
    while (blocked(r.point, balls, first)) {
        if (k >= kArcSteps) {
            r.fellBack = true;
            break;
        }
        ++k;
        r.point = OneOnOneGabPoint(area, k);
        first = 1;
    }
    if (!r.fellBack) {
        r.arcStep = k;
        return r;
    }

    // Every arc point is taken: the nearest free point of the cloth to the marker, ring by ring.
    Vec2 centre = bounds.clamp(area.breakPoint.xy());
    float reach = std::hypot(bounds.maxX - bounds.minX, bounds.maxY - bounds.minY);
    for (float radius = 0; radius <= reach; radius += kFallbackStep) {
        int count = radius <= 0
                        ? 1
                        : std::max(8, int(std::ceil(2 * std::numbers::pi_v<float> * radius / kFallbackStep)));
        for (int i = 0; i < count; ++i) {
            float a = float(i) / float(count) * 2 * std::numbers::pi_v<float>;
            Vec2 p{centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius};
            if (bounds.contains(p) && !blocked(p, balls, 1)) {
                r.point = p;
                r.arcStep = 0;
                return r;
            }
        }
    }
    r.found = false;
    r.point = firstPos;
    return r;
}

Vec3 TestModePosition(Vec3 pointer, float currentZ, const TableBounds& bounds) {
    Vec2 p = bounds.clamp(pointer.xy());
    return {p.x, p.y, currentZ};
}

} // namespace placement
