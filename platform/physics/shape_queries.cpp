#include "platform/physics/shape_queries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zb::physics_detail {
namespace {

struct D3 {
    double x = 0, y = 0, z = 0;
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};
D3 toD(Vec3 v) {
    return {v.x, v.y, v.z};
}
double dotD(D3 a, D3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr double kNoHit = std::numeric_limits<double>::infinity();

// Distance from p to the axis-aligned core box of half extents e.
double distanceToCore(D3 p, D3 e) {
    double s = 0;
    for (int i = 0; i < 3; ++i) {
        double d = std::abs(p[i]) - e[i];
        if (d > 0)
            s += d * d;
    }
    return std::sqrt(s);
}

// Signed distance to the core box (negative inside it).
double signedDistanceToCore(D3 p, D3 e) {
    double outside = distanceToCore(p, e);
    if (outside > 0)
        return outside;
    double inside = -kNoHit;
    for (int i = 0; i < 3; ++i)
        inside = std::max(inside, std::abs(p[i]) - e[i]);
    return inside;
}

// Entry of the ray into an axis-aligned box of half extents e; kNoHit when missed or starting inside.
double rayBoxEntry(D3 o, D3 d, D3 e) {
    double tEnter = -kNoHit, tExit = kNoHit;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-15) {
            if (std::abs(o[i]) > e[i])
                return kNoHit;
            continue;
        }
        double t1 = (-e[i] - o[i]) / d[i];
        double t2 = (e[i] - o[i]) / d[i];
        if (t1 > t2)
            std::swap(t1, t2);
        tEnter = std::max(tEnter, t1);
        tExit = std::min(tExit, t2);
    }
    if (tEnter > tExit || tExit < 0)
        return kNoHit;
    return tEnter; // may be slightly negative when starting on the surface
}

// First root of |p + t q|^2 = r^2 (2D or 3D, given the dot products); kNoHit when missed.
double firstRoot(double qq, double pq, double pp, double r) {
    if (qq < 1e-18)
        return kNoHit;
    double c = pp - r * r;
    double disc = pq * pq - qq * c;
    if (disc < 0)
        return kNoHit;
    return (-pq - std::sqrt(disc)) / qq;
}

// Ray (unit d) against the core box e rounded by r, in the box's frame.
double rayRoundedBox(D3 o, D3 d, D3 e, double r) {
    double best = kNoHit;
    auto take = [&](double t) {
        if (t >= 0 && t < best) // a part behind the ray (or around its start) is not an entry
            best = t;
    };
    // Three slabs: the core grown by r along one axis.
    for (int i = 0; i < 3; ++i) {
        D3 grown = e;
        grown[i] += r;
        take(rayBoxEntry(o, d, grown));
    }
    if (r <= 0)
        return best;
    // Twelve edge cylinders.
    for (int j = 0; j < 3; ++j) {
        int a = (j + 1) % 3, b = (j + 2) % 3;
        if (e[j] <= 0 && (e[a] > 0 || e[b] > 0))
            continue; // a flat core has no edges along j; its corners cover it
        for (int sa = -1; sa <= 1; sa += 2)
            for (int sb = -1; sb <= 1; sb += 2) {
                double pa = o[a] - sa * e[a], pb = o[b] - sb * e[b];
                double t = firstRoot(d[a] * d[a] + d[b] * d[b], pa * d[a] + pb * d[b], pa * pa + pb * pb, r);
                if (t == kNoHit)
                    continue;
                double along = o[j] + t * d[j];
                if (std::abs(along) <= e[j])
                    take(t);
            }
    }
    // Eight corner spheres.
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2) {
                D3 p{o.x - sx * e.x, o.y - sy * e.y, o.z - sz * e.z};
                take(firstRoot(1.0, dotD(p, d), dotD(p, p), r));
            }
    return best;
}

Vec3 rotate(Quat q, D3 v) {
    return q * Vec3{float(v.x), float(v.y), float(v.z)};
}

} // namespace

std::optional<ShapeHit> castAgainst(const QueryShape& shape, Vec3 origin, Vec3 direction, float radius,
                                    float maxDistance) {
    Quat inv = shape.rotation.inverse();
    D3 o = toD(inv * (origin - shape.center));
    D3 d = toD(inv * direction);
    double len = std::sqrt(dotD(d, d));
    if (len < 1e-12)
        return std::nullopt;
    d = {d.x / len, d.y / len, d.z / len};
    D3 e = toD(shape.core);
    double r = double(shape.rounding) + double(radius);

    double startDistance = distanceToCore(o, e) - r;
    if (startDistance < -double(kQuerySkin))
        return std::nullopt; // started overlapping: not reported, as casts elsewhere behave

    D3 n;
    double t;
    auto normalAt = [&](D3 c) {
        D3 closest{std::clamp(c.x, -e.x, e.x), std::clamp(c.y, -e.y, e.y), std::clamp(c.z, -e.z, e.z)};
        D3 v{c.x - closest.x, c.y - closest.y, c.z - closest.z};
        double l = std::sqrt(dotD(v, v));
        if (l < 1e-12) {
            // On the face of a core without rounding: the face whose plane is nearest.
            int axis = 0;
            for (int i = 1; i < 3; ++i)
                if (std::abs(c[i]) - e[i] > std::abs(c[axis]) - e[axis])
                    axis = i;
            D3 face;
            face[axis] = c[axis] < 0 ? -1.0 : 1.0;
            return face;
        }
        return D3{v.x / l, v.y / l, v.z / l};
    };
    if (startDistance <= 0) {
        // Touching at the start: a hit at once when moving into the shape; a convex shape left behind
        // cannot be met again.
        n = normalAt(o);
        if (dotD(n, d) >= 0)
            return std::nullopt;
        t = 0;
    } else {
        if (e.x == 0 && e.y == 0 && e.z == 0) {
            t = firstRoot(1.0, dotD(o, d), dotD(o, o), r);
            if (t < 0)
                t = kNoHit;
        } else {
            t = rayRoundedBox(o, d, e, r);
        }
        // A hit exactly at the length limit counts, despite float rounding of the inputs.
        if (t == kNoHit || t > double(maxDistance) * (1 + 1e-6) + 1e-6)
            return std::nullopt;
        n = normalAt(D3{o.x + t * d.x, o.y + t * d.y, o.z + t * d.z});
    }
    D3 c{o.x + t * d.x, o.y + t * d.y, o.z + t * d.z};
    D3 closest{std::clamp(c.x, -e.x, e.x), std::clamp(c.y, -e.y, e.y), std::clamp(c.z, -e.z, e.z)};
    D3 surface{closest.x + n.x * shape.rounding, closest.y + n.y * shape.rounding,
               closest.z + n.z * shape.rounding};

    ShapeHit hit;
    hit.distance = float(t);
    hit.normal = rotate(shape.rotation, n);
    hit.point = shape.center + rotate(shape.rotation, surface);
    return hit;
}

bool overlapsSphere(const QueryShape& shape, Vec3 center, float radius) {
    return signedDistance(shape, center) <= radius + 1e-5f; // touching counts, despite rounding
}

float signedDistance(const QueryShape& shape, Vec3 point) {
    D3 p = toD(shape.rotation.inverse() * (point - shape.center));
    return float(signedDistanceToCore(p, toD(shape.core)) - double(shape.rounding));
}

} // namespace zb::physics_detail
