#pragma once
// Exact geometry for the scene queries. Every collider shape is a rounded box: a core box of half extents
// `core` with every point within `rounding` of it. A sphere is a point core (core = 0, rounding = radius);
// a box is its size shrunk by the collision margin and rounded by that margin, exactly as the simulation
// sees it. Sweeping a sphere of radius r against a shape is a ray against the same shape rounded by r more.
#include "platform/core/math.h"

#include <optional>

namespace zb::physics_detail {

struct QueryShape {
    Vec3 center;
    Quat rotation;
    Vec3 core;          // half extents of the core box (zero for a sphere)
    float rounding = 0; // radius around the core
};

struct ShapeHit {
    float distance = 0; // how far the cast moved to the touch
    Vec3 point;         // touching point on the shape's surface
    Vec3 normal;        // surface normal there (unit, toward the cast)
};

// Skin below which a start position counts as touching rather than overlapping (units).
inline constexpr float kQuerySkin = 1e-4f;

// A sphere of `radius` (0 for a ray) moving from `origin` along unit `direction` up to `maxDistance`.
// No hit when the cast starts overlapping the shape by more than kQuerySkin.
std::optional<ShapeHit> castAgainst(const QueryShape& shape, Vec3 origin, Vec3 direction, float radius,
                                    float maxDistance);

// Whether a sphere at `center` overlaps or touches the shape.
bool overlapsSphere(const QueryShape& shape, Vec3 center, float radius);

// Distance from `point` to the shape's surface (negative inside).
float signedDistance(const QueryShape& shape, Vec3 point);

} // namespace zb::physics_detail
