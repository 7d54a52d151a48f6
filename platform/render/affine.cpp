/*
 * Inverts, measures and builds 2D affine maps; the shape tests compare against the map's own
 * scale, so zoom hardly affects them.
 */
#include "platform/render/affine.h"

#include <cmath>

namespace zb {

Affine2 Affine2::inverse() const {
    float det = determinant();
    // A map that flattens the plane cannot be undone; callers get the identity instead.
    if (std::abs(det) < 1e-12f)
        return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The old translation goes through the inverted linear part and is negated: scale 2 with tx 6
    // gives -3.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Affine2::scaleX() const {
    return std::sqrt(a * a + b * b);
}
float Affine2::scaleY() const {
    return std::sqrt(c * c + d * d);
}
float Affine2::rotationDegrees() const {
    return std::atan2(b, a) * kRadToDeg;
}

bool Affine2::isAxisAligned(float epsilon) const {
    // A quarter turn fails: a and d are near 0, so s drops to its floor while b is 1.
    float s = std::max(std::abs(a) + std::abs(d), 1e-6f);
    return std::abs(b) <= epsilon * s && std::abs(c) <= epsilon * s;
}

bool Affine2::isOrthogonal(float epsilon) const {
    float sx = scaleX(), sy = scaleY();
    if (sx < 1e-9f || sy < 1e-9f)
        return false;
    // Dividing the dot product by both lengths gives the cosine between the mapped axes, which
    // epsilon bounds.
    return std::abs(a * c + b * d) <= epsilon * sx * sy;
}

Affine2 Affine2::rotation(float degrees) {
    float r = degrees * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

} // namespace zb
