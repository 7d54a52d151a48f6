#pragma once
// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty. Drawing uses it to go from drawing units to
// pixels.
#include "platform/core/math.h"

namespace zb {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // this after `inner`: (this * inner).apply(p) == this->apply(inner.apply(p)).
    constexpr Affine2 operator*(const Affine2& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    constexpr float determinant() const { return a * d - b * c; }
    Affine2 inverse() const;
    // Length of a unit step along x and along y after mapping.
    float scaleX() const;
    float scaleY() const;
    // Rotation of the x axis, degrees counter-clockwise.
    float rotationDegrees() const;
    // True when the map only scales (possibly mirrored) and translates.
    bool isAxisAligned(float epsilon = 1e-5f) const;
    // True when the axes stay perpendicular (rotation, uniform or not, plus translation).
    bool isOrthogonal(float epsilon = 1e-4f) const;

    static constexpr Affine2 identity() { return {}; }
    static constexpr Affine2 translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 rotation(float degrees);
    constexpr bool operator==(const Affine2&) const = default;
};

} // namespace zb
