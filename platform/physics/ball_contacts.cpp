/*
 * Plays one substep of ball motion as a chain of impacts in time order. advance() lists the walls
 * near each ball and the region each ball sweeps, then repeats: find the earliest impact, move()
 * the balls to it, settle it in resolveBalls() or resolveWall(), and renew the regions of the
 * balls it turned. separate() then pushes overlaps apart, and near touches are reported last. The
 * scratch lists candidates_, first_ and sweeps_ are refilled by each advance() and hold positions
 * in its ball and wall vectors, so neither may be reordered meanwhile, and one solver serves one
 * call at a time.
 */
#include "platform/physics/ball_contacts.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace zb::physics_detail {
namespace {

// Closing speeds below this (units/s) are resting contacts, not impacts.
constexpr float kClosing = 1e-5f;
// Overlaps deeper than this are pushed apart after the substep (only placed balls ever overlap).
constexpr float kSlop = 1e-5f;
// How much a ball's swept region is grown beyond its radius: a thousand times the rounding of a position
// on the table, plus a part of its distance from the origin for tables far from it.
constexpr float kSweepMargin = 1e-3f;
// Float rounding grows with the coordinate, so the margin does too: 1000 units from the origin it
// adds 0.01 to the fixed 0.001.
constexpr float kSweepMarginPerUnit = 1e-5f;

Vec2 plane(Vec3 v) {
    return {v.x, v.y};
}

// Into and out of the box's frame (rotation about z).
Vec2 toLocal(const SolverWall& w, Vec2 v) {
    // axisX is (cos, sin) of the box's turn and must be unit length, or distances would be scaled.
    // With axisX = (0, 1) the world vector (0, 2) becomes (2, 0), and toWorld() turns it back.
    return {v.x * w.axisX.x + v.y * w.axisX.y, -v.x * w.axisX.y + v.y * w.axisX.x};
}
Vec2 toWorld(const SolverWall& w, Vec2 v) {
    return {v.x * w.axisX.x - v.y * w.axisX.y, v.x * w.axisX.y + v.y * w.axisX.x};
}

// Earliest t in [0, maxT] at which p + v t enters the axis-aligned box |x| <= hx, |y| <= hy (the point
// starts outside it), or -1.
float enterBox(Vec2 p, Vec2 v, float hx, float hy, float maxT) {
    // [tIn, tOut] is the time spent inside both slabs, narrowed one axis at a time. For p = (-3,
    // 0), v = (1, 0) and a half size of 1 each way, x gives 2 to 4 and y leaves that alone, so the
    // entry is at 2.
    float tIn = 0, tOut = maxT;
    const float ps[2] = {p.x, p.y}, vs[2] = {v.x, v.y}, hs[2] = {hx, hy};
    for (int k = 0; k < 2; ++k) {
        // Without motion along this axis the division below would blow up. The point is either
        // outside the slab for good or inside it throughout, which sets no limit.
        if (std::abs(vs[k]) < 1e-12f) {
            if (ps[k] < -hs[k] || ps[k] > hs[k])
                return -1;
            continue;
        }
        float t0 = (-hs[k] - ps[k]) / vs[k], t1 = (hs[k] - ps[k]) / vs[k];
        // Motion toward the negative side crosses the far face first, so the two times are put in
        // order.
        if (t0 > t1)
            std::swap(t0, t1);
        tIn = std::max(tIn, t0);
        tOut = std::min(tOut, t1);
        if (tIn > tOut)
            return -1;
    }
    return tIn;
}

// Earliest t in [0, maxT] at which p + v t comes within r of c (p starts outside), or -1.
float enterCircle(Vec2 p, Vec2 v, Vec2 c, float r, float maxT) {
    Vec2 d = p - c;
    float a = dot(v, v);
    float b = dot(d, v);
    // b >= 0 means the point is not getting nearer to the centre, and a tiny a would make the
    // division below meaningless.
    if (a < 1e-12f || b >= 0)
        return -1;
    float cc = dot(d, d) - r * r;
    float disc = b * b - a * cc;
    if (disc < 0)
        return -1;
    // The smaller root of a t^2 + 2 b t + cc = 0 is the way in, the larger the way out. With d =
    // (-5, 0), v = (1, 0), r = 2: b = -5, cc = 21, disc = 4, so t = 3.
    float t = (-b - std::sqrt(disc)) / a;
    return t >= 0 && t <= maxT ? t : -1;
}

// The lowest set bit of `bits`, cleared from it; `none` once no bit is left.
std::size_t nextBit(std::uint64_t& bits, std::size_t none) {
    if (!bits)
        return none;
    std::size_t j = std::size_t(std::countr_zero(bits));
    // Subtracting one flips the lowest set bit and the zeros under it, so the AND drops just that
    // bit: binary 10100 yields 2 and leaves 10000.
    bits &= bits - 1;
    return j;
}

Vec3 clampLength(Vec3 v, float max) {
    float l2 = v.sqrLength();
    // A negative max, the default of SolverBall::maxAngularVelocity, means no limit. A zero vector
    // never passes the test, so the division by its length is not reached.
    if (max >= 0 && l2 > max * max)
        return v * (max / std::sqrt(l2));
    return v;
}

} // namespace

void BallContactSolver::wallClosest(const SolverWall& w, Vec3 p, Vec3& closest, Vec3& normal) {
    if (!w.isBox) {
        Vec3 d = p - w.centre;
        float l = d.length();
        // At the very centre no direction is defined; +x stands in so that the normal still has
        // unit length.
        normal = l > 1e-9f ? d / l : Vec3{1, 0, 0};
        closest = w.centre + normal * w.radius;
        return;
    }
    Vec2 local = toLocal(w, plane(p - w.centre));
    // q is the nearest point of the inner rectangle, without the rounding. It equals `local` when
    // the point lies inside, which leaves d zero and no direction to normalize.
    Vec2 q{std::clamp(local.x, -w.inner.x, w.inner.x), std::clamp(local.y, -w.inner.y, w.inner.y)};
    Vec2 d = local - q;
    float l = d.length();
    Vec2 n;
    if (l > 1e-9f) {
        n = d / l;
    } else {
        // Inside the inner box: out through the nearest side.
        float ex = w.inner.x - std::abs(local.x), ey = w.inner.y - std::abs(local.y);
        // ex and ey are the depths below the nearest x and y side, and the smaller wins. With
        // inner (4, 2) and local (3, 0.5) they are 1 and 1.5, so n = (1, 0) and q = (4, 0.5).
        n = ex < ey ? Vec2{local.x < 0 ? -1.0f : 1.0f, 0} : Vec2{0, local.y < 0 ? -1.0f : 1.0f};
        q = ex < ey ? Vec2{n.x * w.inner.x, local.y} : Vec2{local.x, n.y * w.inner.y};
    }
    Vec2 nw = toWorld(w, n);
    // Going out from q by the rounding along n reaches the real surface, on flat sides and round
    // corners alike.
    Vec2 qw = toWorld(w, q + n * w.rounding);
    normal = {nw.x, nw.y, 0};
    // The point takes p's own height, which keeps the contact horizontal. Whether p is within
    // zMin..zMax is not looked at here, so callers have to test that themselves.
    closest = {w.centre.x + qw.x, w.centre.y + qw.y, p.z};
}

float BallContactSolver::wallImpactTime(const SolverWall& w, Vec3 p, Vec3 v, float radius, float maxTime) {
    if (!w.isBox) {
        Vec3 d = p - w.centre;
        float rr = radius + w.radius;
        float c = d.sqrLength() - rr * rr;
        float b = dot(d, v);
        // Already touching: an impact at once if the ball moves in faster than kClosing. b is the
        // radial speed times the distance, so the limit is multiplied by the distance too, which
        // avoids dividing by zero at the centre.
        if (c <= 0)
            return b < -kClosing * d.length() ? 0.0f : -1.0f;
        float a = v.sqrLength();
        if (a < 1e-12f || b >= 0)
            return -1;
        float disc = b * b - a * c;
        if (disc < 0)
            return -1;
        // c > 0 and b < 0 make this root positive. With a distance of 10, a speed of 2 straight in
        // and rr = 4: c = 84, b = -20, a = 4, disc = 64, t = 3, and 10 - 2 * 3 is indeed 4.
        float t = (-b - std::sqrt(disc)) / a;
        return t <= maxTime ? t : -1;
    }
    if (p.z < w.zMin || p.z > w.zMax)
        return -1;
    // Growing the wall by the ball's radius lets the ball be treated as a point. The rounding
    // simply adds to it, as both offset the inner rectangle by a fixed distance.
    float grow = radius + w.rounding;
    Vec2 lp = toLocal(w, plane(p - w.centre));
    Vec2 lv = toLocal(w, plane(v));
    float hx = w.inner.x, hy = w.inner.y;
    // Already touching: an impact now if it moves in.
    Vec2 q{std::clamp(lp.x, -hx, hx), std::clamp(lp.y, -hy, hy)};
    Vec2 d = lp - q;
    // This has to come before the searches below, which expect a start outside the grown shape.
    if (d.sqrLength() <= grow * grow) {
        Vec3 closest, n;
        wallClosest(w, p, closest, n);
        return dot(plane(v), plane(n)) < -kClosing ? 0.0f : -1.0f;
    }
    float best = -1;
    auto take = [&](float t) {
        if (t >= 0 && (best < 0 || t < best))
            best = t;
    };
    // The grown shape is the union of two crossing rectangles and four corner circles, and its
    // entry is the earliest entry into one of them. With inner (4, 2) and grow 1 the half sizes
    // are 5 by 2 and 4 by 3, with circles of radius 1 at the inner corners.
    take(enterBox(lp, lv, hx + grow, hy, maxTime));
    take(enterBox(lp, lv, hx, hy + grow, maxTime));
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            take(enterCircle(lp, lv, {sx * hx, sy * hy}, grow, maxTime));
    return best;
}

void BallContactSolver::move(std::vector<SolverBall>& balls, float dt) const {
    // An impact of balls already touching comes at time 0 and leaves nothing to move.
    if (dt <= 0)
        return;
    for (auto& b : balls) {
        b.position += b.velocity * dt;
        float w = b.angularVelocity.length();
        if (w > 1e-6f) {
            // axisAngle() is given degrees, while angular velocity is in radians per second: 2
            // rad/s over 0.01 s is about 1.15 degrees.
            float degrees = w * dt * (180.0f / 3.14159265358979f);
            // The turn is multiplied on the left because its axis is in world space; normalizing
            // keeps rounding from building up over many substeps.
            b.rotation = (Quat::axisAngle(b.angularVelocity / w, degrees) * b.rotation).normalized();
        }
    }
}

float BallContactSolver::ballFriction(const SolverBall& a, const SolverBall& b, float slide,
                                      const SolverParams& p) const {
    if (!p.speedDependentBallFriction)
        return combinePhysicsValues(a.material.friction, a.material.frictionCombine, b.material.friction,
                                    b.material.frictionCombine);
    // The fitted curve takes metres per second, so the slide is converted first. With the default
    // constants the friction is about 0.118 at no slide and 0.046 at 1 m/s.
    float metresPerSecond = slide / std::max(p.unitsPerMetre, 1e-6f);
    return p.ballFrictionA + p.ballFrictionB * std::exp(-p.ballFrictionC * metresPerSecond);
}

void BallContactSolver::resolveBalls(SolverBall& a, SolverBall& b, const SolverParams& p,
                                     SolverContact& out) const {
    Vec3 d = b.position - a.position;
    float l = d.length();
    Vec3 n = l > 1e-9f ? d / l : Vec3{1, 0, 0}; // from a toward b
    Vec3 ra = n * a.radius, rb = n * -b.radius;
    // Velocity of a's surface at the contact relative to b's, spin included. Spin acts at right
    // angles to n, so it changes the slide but not the closing speed.
    Vec3 u = (a.velocity + cross(a.angularVelocity, ra)) - (b.velocity + cross(b.angularVelocity, rb));
    float closing = dot(u, n);
    out.point = a.position + ra;
    out.normal = -n;
    out.closingSpeed = closing;
    // Before and after start out equal, so a contact that gets no impulse still reports consistent
    // velocities.
    out.velocityBeforeA = out.velocityAfterA = a.velocity;
    out.velocityBeforeB = out.velocityAfterB = b.velocity;
    float invM = a.invMass + b.invMass;
    if (closing <= 0 || invM <= 0)
        return;
    float restitution = combinePhysicsValues(a.material.bounciness, a.material.bounceCombine,
                                             b.material.bounciness, b.material.bounceCombine);
    float e = closing < p.bounceThreshold ? 0.0f : std::clamp(restitution, 0.0f, 1.0f);
    // With invMass 1 for both, a closing speed of 2 and e = 0.9, jn = 1.9 * 2 / 2 = 1.9. A ball at
    // 2 striking one at rest leaves at 0.1 and the other at 1.9: they part at 1.8, which is 0.9
    // times 2.
    float jn = (1 + e) * closing / invM;
    Vec3 ut = u - n * closing;
    ut.z = 0; // the balls keep to the cloth
    float slide = ut.length();
    Vec3 impulse = n * jn;
    if (slide > 1e-7f) {
        // k is how much the slide changes per unit of tangential impulse, through both motion and
        // spin. For solid spheres radius^2 * invInertia is 2.5 * invMass, so k comes to 3.5 *
        // invM.
        float k = invM + a.radius * a.radius * a.invInertia + b.radius * b.radius * b.invInertia;
        // Friction is the smaller of the Coulomb limit and slide / k, the impulse that just ends
        // the sliding; more than that would reverse it.
        float jt = std::min(ballFriction(a, b, slide, p) * jn, slide / k);
        impulse += ut * (jt / slide);
    }
    // `impulse` acts on b; a takes the opposite.
    a.velocity -= scale(impulse * a.invMass, a.linearFactor);
    // The factors scale each axis of the change, so a 0 locks that axis. The torque uses -impulse
    // because a receives the reaction.
    a.angularVelocity += scale(cross(ra, -impulse) * a.invInertia, a.angularFactor);
    b.velocity += scale(impulse * b.invMass, b.linearFactor);
    b.angularVelocity += scale(cross(rb, impulse) * b.invInertia, b.angularFactor);
    a.angularVelocity = clampLength(a.angularVelocity, a.maxAngularVelocity);
    b.angularVelocity = clampLength(b.angularVelocity, b.maxAngularVelocity);
    a.woken = b.woken = true;
    out.impulse = jn;
    out.velocityAfterA = a.velocity;
    out.velocityAfterB = b.velocity;
}

void BallContactSolver::resolveWall(SolverBall& a, const SolverWall& w, const SolverParams& p,
                                    SolverContact& out) const {
    Vec3 closest, n;
    wallClosest(w, a.position, closest, n); // n from the wall toward the ball
    // n points at the ball here, so the contact lies at -n from its centre, and the signs of the
    // closing speed and of friction are the reverse of those in resolveBalls().
    Vec3 ra = n * -a.radius;
    Vec3 u = a.velocity + cross(a.angularVelocity, ra);
    float closing = -dot(u, n);
    out.point = (closest + a.position + ra) * 0.5f;
    out.normal = n;
    out.closingSpeed = closing;
    out.velocityBeforeA = out.velocityAfterA = a.velocity;
    if (closing <= 0 || a.invMass <= 0)
        return;
    float restitution = combinePhysicsValues(a.material.bounciness, a.material.bounceCombine,
                                             w.material.bounciness, w.material.bounceCombine);
    float friction = combinePhysicsValues(a.material.friction, a.material.frictionCombine,
                                          w.material.friction, w.material.frictionCombine);
    float e = closing < p.bounceThreshold ? 0.0f : std::clamp(restitution, 0.0f, 1.0f);
    // The wall does not move, so the ball's mass alone counts. With invMass 1, a closing speed of
    // 3 and e = 0.5, jn is 4.5 and the ball leaves at 1.5.
    float jn = (1 + e) * closing / a.invMass;
    Vec3 ut = u + n * closing;
    ut.z = 0;
    float slide = ut.length();
    Vec3 impulse = n * jn;
    if (slide > 1e-7f) {
        float k = a.invMass + a.radius * a.radius * a.invInertia;
        float jt = std::min(std::max(friction, 0.0f) * jn, slide / k);
        impulse -= ut * (jt / slide);
    }
    a.velocity += scale(impulse * a.invMass, a.linearFactor);
    a.angularVelocity += scale(cross(ra, impulse) * a.invInertia, a.angularFactor);
    a.angularVelocity = clampLength(a.angularVelocity, a.maxAngularVelocity);
    a.woken = true;
    out.impulse = jn;
    out.velocityAfterA = a.velocity;
}

void BallContactSolver::separate(std::vector<SolverBall>& balls, const std::vector<SolverWall>& walls) const {
    for (std::size_t i = 0; i < balls.size(); ++i) {
        SolverBall& a = balls[i];
        for (std::size_t j = i + 1; j < balls.size(); ++j) {
            SolverBall& b = balls[j];
            Vec3 d = b.position - a.position;
            float rr = a.radius + b.radius;
            if (std::abs(d.x) >= rr || std::abs(d.y) >= rr) // apart along one axis: no overlap
                continue;
            if (!collide(a.layer, b.layer))
                continue;
            float l2 = d.sqrLength();
            if (l2 >= (rr - kSlop) * (rr - kSlop))
                continue;
            float invM = a.invMass + b.invMass;
            if (invM <= 0)
                continue;
            float l = std::sqrt(l2);
            Vec3 n = l > 1e-9f ? d / l : Vec3{1, 0, 0};
            float depth = rr - l;
            // The overlap is shared by inverse mass: equal balls 0.02 deep move 0.01 each, while
            // one against an immovable ball moves the full 0.02.
            a.position -= scale(n * (depth * a.invMass / invM), a.linearFactor);
            b.position += scale(n * (depth * b.invMass / invM), b.linearFactor);
            a.moved = b.moved = true;
        }
        if (a.invMass <= 0)
            continue;
        // Relies on the lists gatherCandidates() built for these same balls and walls.
        for (std::size_t c = first_[i]; c < first_[i + 1]; ++c) {
            const SolverWall& w = walls[std::size_t(candidates_[c])];
            if (!collide(a.layer, w.layer) || (w.isBox && (a.position.z < w.zMin || a.position.z > w.zMax)))
                continue;
            Vec3 closest, n;
            wallClosest(w, a.position, closest, n);
            float gap = dot(a.position - closest, n) - a.radius;
            if (gap < -kSlop) {
                // gap is negative here, so subtracting it moves the ball along n, out of the wall.
                // It also holds for a centre inside the wall, where the gap is below -radius.
                a.position -= scale(n * gap, a.linearFactor);
                a.moved = true;
            }
        }
    }
}

BallContactSolver::Sweep BallContactSolver::sweep(const SolverBall& b, float seconds) {
    Vec3 to = b.position + b.velocity * seconds;
    // A ball of radius 1 going from x = 0 to x = 1 sweeps about -1.001 to 2.001 in x.
    float grow = b.radius + kSweepMargin +
                 kSweepMarginPerUnit * std::max({std::abs(b.position.x), std::abs(b.position.y),
                                                 std::abs(to.x), std::abs(to.y)});
    return {std::min(b.position.x, to.x) - grow, std::max(b.position.x, to.x) + grow,
            std::min(b.position.y, to.y) - grow, std::max(b.position.y, to.y) + grow};
}

void BallContactSolver::gatherCandidates(const std::vector<SolverBall>& balls,
                                         const std::vector<SolverWall>& walls, float h, float reach) {
    // The walls' bounds side by side, and every wall written out before it is kept or not: a tight loop
    // without branches, as most balls reach no wall.
    wallBounds_.resize(walls.size());
    for (std::size_t k = 0; k < walls.size(); ++k)
        wallBounds_[k] = {walls[k].boundsMin.x, walls[k].boundsMax.x, walls[k].boundsMin.y,
                          walls[k].boundsMax.y};
    // Room for every ball with every wall, since the loop below writes without checking the size.
    candidates_.resize(balls.size() * walls.size() + 1);
    first_.assign(balls.size() + 1, 0);
    std::size_t count = 0;
    for (std::size_t i = 0; i < balls.size(); ++i) {
        first_[i] = count;
        const SolverBall& a = balls[i];
        // A resting ball still needs its walls for the overlap check, so the box is never empty.
        Vec3 to = a.position + a.velocity * h;
        float r = a.radius + reach;
        Sweep box{std::min(a.position.x, to.x) - r, std::max(a.position.x, to.x) + r,
                  std::min(a.position.y, to.y) - r, std::max(a.position.y, to.y) + r};
        for (std::size_t k = 0; k < wallBounds_.size(); ++k) {
            candidates_[count] = int(k);
            // The count moves on just for a wall that is kept, so the next index overwrites a
            // rejected one: if wall 1 of 0, 1, 2 is apart, the list ends up as 0, 2.
            count += std::size_t(!box.apart(wallBounds_[k]));
        }
    }
    // The closing entry lets first_[i + 1] end the last ball's range as well.
    first_[balls.size()] = count;
}

void BallContactSolver::advance(std::vector<SolverBall>& balls, const std::vector<SolverWall>& walls, float h,
                                const SolverParams& params, std::vector<SolverContact>& contacts,
                                std::vector<SolverProximity>& near) {
    const std::size_t n = balls.size();
    // `contacts` is appended to, so this marks where the current substep's entries begin for
    // hadImpact().
    std::size_t firstContact = contacts.size();
    // The walls a ball may meet: within the farthest any ball can go in the substep (no impact sends a
    // ball off faster than the fastest ball), in any direction, since impacts turn it.
    float fastest = 0;
    for (const auto& b : balls)
        fastest = std::max(fastest, b.velocity.length());
    // h is passed as 0 because the velocity may turn; the reach covers the travel in all
    // directions instead. At a top speed of 5 and h = 0.01 it is 0.055 plus twice the proximity.
    gatherCandidates(balls, walls, 0, 1.1f * fastest * h + 2 * params.proximity);
    sweeps_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        sweeps_[i] = sweep(balls[i], h);
    // Up to 64 balls keep the pairs whose regions meet as bits (bit j of meets_[i]), so a search visits
    // only those; an impact renews the rows of the two balls it turned.
    const bool bits = n <= 64;
    if (bits) {
        meets_.assign(n, 0);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (!sweeps_[i].apart(sweeps_[j])) {
                    meets_[i] |= std::uint64_t(1) << j;
                    meets_[j] |= std::uint64_t(1) << i;
                }
    }
    auto renew = [&](std::size_t a) {
        if (!bits)
            return;
        // Both the row of a and bit a in the other rows change, which keeps meets_ symmetric.
        // Beyond 64 balls the search compares sweeps_ directly and needs no renewal.
        for (std::size_t k = 0; k < n; ++k) {
            if (k == a)
                continue;
            std::uint64_t bitK = std::uint64_t(1) << k, bitA = std::uint64_t(1) << a;
            if (sweeps_[a].apart(sweeps_[k])) {
                meets_[a] &= ~bitK;
                meets_[k] &= ~bitA;
            } else {
                meets_[a] |= bitK;
                meets_[k] |= bitA;
            }
        }
    };
    float t = 0;
    int impacts = 0;
    while (t < h) {
        float remaining = h - t;
        // An impact has to come strictly before the end of the substep to be taken. If none does,
        // bestA stays -1 and the final move uses up the time left.
        float best = remaining;
        int bestA = -1, bestB = -1, bestWall = -1;
        for (std::size_t i = 0; i < n; ++i) {
            const SolverBall& a = balls[i];
            const Sweep& sweepA = sweeps_[i];
            bool aMoves = a.velocity.sqrLength() > 0;
            // The pairs (i, j > i) to look at, in order of j.
            std::uint64_t later = bits ? meets_[i] & ~((std::uint64_t(2) << i) - 1) : 0;
            // The mask drops bits 0 to i, so each pair is seen once: for i = 2 it is 8 - 1 = 7.
            // For i = 63 the shift gives 0, the mask is all ones and no bit remains.
            for (std::size_t j = bits ? nextBit(later, n) : i + 1; j < n;
                 j = bits ? nextBit(later, n) : j + 1) {
                if (!bits && sweepA.apart(sweeps_[j]))
                    continue;
                const SolverBall& b = balls[j];
                if (!aMoves && b.velocity.sqrLength() == 0)
                    continue;
                if (!collide(a.layer, b.layer))
                    continue;
                Vec3 dp = b.position - a.position;
                Vec3 dv = b.velocity - a.velocity;
                float bb = dot(dp, dv);
                if (bb >= 0)
                    continue; // not closing in
                float rr = a.radius + b.radius;
                float c = dp.sqrLength() - rr * rr;
                float s;
                // Touching balls collide at once, but only if they close faster than kClosing;
                // otherwise resting contacts would be resolved again and again at time 0.
                if (c <= 0) {
                    if (bb > -kClosing * std::sqrt(dp.sqrLength()))
                        continue;
                    s = 0;
                } else {
                    float aa = dv.sqrLength();
                    float disc = bb * bb - aa * c;
                    if (disc < 0)
                        continue;
                    // bb < 0 implies dv is not zero, so aa can divide. With dp = 5, dv = -4 and rr
                    // = 2 along one line: c = 21, bb = -20, aa = 16, disc = 64, s = 0.75.
                    s = (-bb - std::sqrt(disc)) / aa;
                }
                // On a tie the pair found first wins; the other is picked up in the next round if
                // it is still closing.
                if (s < best) {
                    best = s;
                    bestA = int(i);
                    bestB = int(j);
                    bestWall = -1;
                }
            }
            if (!aMoves || a.invMass <= 0)
                continue;
            // The path is cut at the best time so far, as a wall met later could not win.
            Vec3 to = a.position + a.velocity * best;
            Vec2 lo{std::min(a.position.x, to.x) - a.radius, std::min(a.position.y, to.y) - a.radius};
            Vec2 hi{std::max(a.position.x, to.x) + a.radius, std::max(a.position.y, to.y) + a.radius};
            for (std::size_t c = first_[i]; c < first_[i + 1]; ++c) {
                std::size_t k = std::size_t(candidates_[c]);
                const SolverWall& w = walls[k];
                if (hi.x < w.boundsMin.x || lo.x > w.boundsMax.x || hi.y < w.boundsMin.y ||
                    lo.y > w.boundsMax.y)
                    continue;
                if (!collide(a.layer, w.layer))
                    continue;
                float s = wallImpactTime(w, a.position, a.velocity, a.radius, best);
                if (s >= 0 && s < best) {
                    best = s;
                    bestA = int(i);
                    bestB = -1;
                    bestWall = int(k);
                }
            }
        }
        move(balls, best);
        t += best;
        // No impact was found, so the move above has already reached the end of the substep.
        if (bestA < 0)
            break;
        SolverContact c;
        c.ballA = bestA;
        c.ballB = bestB;
        c.wall = bestWall;
        c.time = t;
        if (bestB >= 0)
            resolveBalls(balls[std::size_t(bestA)], balls[std::size_t(bestB)], params, c);
        else
            resolveWall(balls[std::size_t(bestA)], walls[std::size_t(bestWall)], params, c);
        contacts.push_back(c);
        // The others go on as they were: their regions still hold what is left of their paths.
        sweeps_[std::size_t(bestA)] = sweep(balls[std::size_t(bestA)], h - t);
        renew(std::size_t(bestA));
        if (bestB >= 0) {
            sweeps_[std::size_t(bestB)] = sweep(balls[std::size_t(bestB)], h - t);
            renew(std::size_t(bestB));
        }
        if (++impacts >= params.maxImpactsPerSubstep) {
            move(balls, h - t); // a pathological pile: finish the substep without more impacts
            break;
        }
    }
    // Needed after the loop above gives up at its impact limit, when balls may have run into each
    // other unchecked.
    separate(balls, walls);

    // Ongoing touches: pairs still within reach after the substep that had no impact in it.
    if (params.proximity <= 0)
        return;
    auto hadImpact = [&](int a, int b, int w) {
        // Ball pairs are stored with the lower index as ballA in both loops, so one order is
        // enough to compare.
        for (std::size_t k = firstContact; k < contacts.size(); ++k)
            if (contacts[k].ballA == a && contacts[k].ballB == b && contacts[k].wall == w)
                return true;
        return false;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const SolverBall& a = balls[i];
        bool aMoves = a.velocity.sqrLength() > 0;
        for (std::size_t j = i + 1; j < n; ++j) {
            const SolverBall& b = balls[j];
            if (!aMoves && b.velocity.sqrLength() == 0)
                continue;
            if (!collide(a.layer, b.layer))
                continue;
            Vec3 d = b.position - a.position;
            // Clearly farther apart than the reach along one axis: no need for the distance.
            float reach = a.radius + b.radius + params.proximity + kSweepMargin;
            if (std::abs(d.x) > reach || std::abs(d.y) > reach)
                continue;
            float gap = d.length() - a.radius - b.radius;
            if (gap > params.proximity || hadImpact(int(i), int(j), -1))
                continue;
            Vec3 nrm = d.length() > 1e-9f ? d / d.length() : Vec3{1, 0, 0};
            // The distance is kept at 1e-7 or more even for balls that overlap slightly. nrm runs
            // from a to b, hence the sign change for a normal toward A; the closing speed is
            // positive while they approach.
            near.push_back({int(i), int(j), -1, std::max(gap, 1e-7f), a.position + nrm * a.radius, -nrm,
                            dot(a.velocity - b.velocity, nrm)});
        }
        if (!aMoves)
            continue;
        for (std::size_t c = first_[i]; c < first_[i + 1]; ++c) {
            std::size_t k = std::size_t(candidates_[c]);
            const SolverWall& w = walls[k];
            float reach = a.radius + params.proximity;
            if (a.position.x + reach < w.boundsMin.x || a.position.x - reach > w.boundsMax.x ||
                a.position.y + reach < w.boundsMin.y || a.position.y - reach > w.boundsMax.y)
                continue;
            // The height test is repeated because wallClosest() ignores height and would report a
            // touch with a box above or below the ball.
            if (!collide(a.layer, w.layer) || (w.isBox && (a.position.z < w.zMin || a.position.z > w.zMax)))
                continue;
            Vec3 closest, nrm;
            wallClosest(w, a.position, closest, nrm);
            float gap = dot(a.position - closest, nrm) - a.radius;
            if (gap > params.proximity || hadImpact(int(i), -1, int(k)))
                continue;
            // This nrm already points from the wall to the ball, so the normal is passed unchanged
            // and the closing speed takes the minus sign.
            near.push_back({int(i), -1, int(k), std::max(gap, 1e-7f), a.position - nrm * a.radius, nrm,
                            -dot(a.velocity, nrm)});
        }
    }
}

} // namespace zb::physics_detail
