/*
 * Records outlines as drawing commands, transforms them and turns them into point lists. The
 * closed shapes are built from moveTo, lineTo, arc and close, which share cmds_, current_, start_
 * and open_. While open_ is true the last contour can still grow, so a shape first closes whatever
 * was open before it adds its own contour. Curves stay as control points until flatten, whose
 * tolerance is in the path's own units, so a path should be transformed before it is flattened.
 */
#include "app/art/path.h"

#include <algorithm>
#include <cmath>

namespace zb::art {

// With y growing downwards a positive angle turns +x towards +y, the same direction in which arc
// counts its angles.
Affine Affine::rotate(float degrees) {
    float r = degrees * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

// The right-hand transform acts first: translate(10, 0) * scale(2) takes (1, 0) to (2, 0) and then
// to (12, 0), while the opposite order would give (22, 0).
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
}

// Compares the lengths of the transformed unit x and y axes, so scale(2, 3) gives 3 and rotation
// or translation changes nothing.
float Affine::scaleFactor() const {
    return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d));
}

Path& Path::moveTo(Vec2 p) {
    if (open_)
        close();
    cmds_.push_back({Verb::Move, {p, {}, {}}});
    current_ = start_ = p;
    open_ = true;
    return *this;
}

// Without an open contour there is no point to draw from, so the first lineTo only sets the start
// and adds no edge.
Path& Path::lineTo(Vec2 p) {
    if (!open_)
        return moveTo(p);
    cmds_.push_back({Verb::Line, {p, {}, {}}});
    current_ = p;
    return *this;
}

// Unlike lineTo, a curve with no open contour starts at current_, which after close is the start
// of the closed contour.
Path& Path::quadTo(Vec2 control, Vec2 p) {
    if (!open_)
        moveTo(current_);
    cmds_.push_back({Verb::Quad, {control, p, {}}});
    current_ = p;
    return *this;
}

Path& Path::cubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
    if (!open_)
        moveTo(current_);
    cmds_.push_back({Verb::Cubic, {c1, c2, p}});
    current_ = p;
    return *this;
}

Path& Path::arc(Vec2 center, Vec2 radii, float a0, float a1) {
    // Cubic pieces of at most 90 degrees each.
    float sweep = a1 - a0;
    // The small subtraction stops rounding from adding a piece when the sweep is a multiple of 90:
    // 360 gives 4 pieces, 100 gives 2 of 50 degrees. The minimum of 1 avoids dividing by zero for
    // an empty sweep.
    int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / 90.0f - 1e-4f)));
    float step = sweep / float(pieces) * kDegToRad;
    // Handle length that makes a cubic follow a circular arc, as a fraction of the radius; about
    // 0.552 for 90 degrees. A negative sweep makes both step and k negative, so the arc runs
    // backwards with its handles still pointing the right way.
    float k = 4.0f / 3.0f * std::tan(step / 4);
    float t = a0 * kDegToRad;
    auto at = [&](float ang) {
        return Vec2{center.x + radii.x * std::cos(ang), center.y + radii.y * std::sin(ang)};
    };
    auto tangent = [&](float ang) { return Vec2{-radii.x * std::sin(ang), radii.y * std::cos(ang)}; };
    if (open_)
        lineTo(at(t));
    else
        moveTo(at(t));
    for (int i = 0; i < pieces; ++i) {
        float t1 = t + step;
        Vec2 p0 = at(t), p1 = at(t1);
        cubicTo(p0 + tangent(t) * k, p1 - tangent(t1) * k, p1);
        t = t1;
    }
    return *this;
}

// Calling this twice is harmless, because only an open contour gets a Close command.
Path& Path::close() {
    if (open_) {
        cmds_.push_back({Verb::Close, {}});
        current_ = start_;
        open_ = false;
    }
    return *this;
}

Path& Path::ellipse(Vec2 center, Vec2 radii) {
    // arc would otherwise join the ellipse to the open contour with a line.
    if (open_)
        close();
    arc(center, radii, 0, 360);
    return close();
}

Path& Path::rect(Rect r) {
    return polygon(
        {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}});
}

Path& Path::roundedRect(Rect r, float radius) {
    // A corner can't exceed half the shorter side, so a 100 by 20 box asked for radius 15 gets 10
    // and its short sides become half circles.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
    if (radius <= 0)
        return rect(r);
    if (open_)
        close();
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // Only the corners are drawn explicitly; the straight sides are the lines arc adds from the
    // current point to its own start.
    moveTo({x0 + radius, y0});
    arc({x1 - radius, y0 + radius}, {radius, radius}, -90, 0);
    arc({x1 - radius, y1 - radius}, {radius, radius}, 0, 90);
    arc({x0 + radius, y1 - radius}, {radius, radius}, 90, 180);
    arc({x0 + radius, y0 + radius}, {radius, radius}, 180, 270);
    return close();
}

Path& Path::polygon(const std::vector<Vec2>& points) {
    if (points.empty())
        return *this;
    if (open_)
        close();
    // Keep every filled contour wound the same way (positive area in y-down coordinates).
    float area = 0;
    // Shoelace sum, twice the signed area. The unit square (0,0), (1,0), (1,1), (0,1) gives +2 and
    // keeps its order; listed the other way it gives -2 and is emitted from the last point to the
    // first.
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vec2 p = points[i], q = points[(i + 1) % points.size()];
        area += p.x * q.y - q.x * p.y;
    }
    if (area >= 0) {
        moveTo(points[0]);
        for (std::size_t i = 1; i < points.size(); ++i)
            lineTo(points[i]);
    } else {
        moveTo(points.back());
        for (std::size_t i = points.size() - 1; i-- > 0;)
            lineTo(points[i]);
    }
    return close();
}

Path& Path::capsule(Vec2 a, Vec2 b, float width) {
    float r = width / 2;
    Vec2 d = b - a;
    // Points this close give no reliable direction, so the stroke shrinks to a dot of the same
    // width.
    if (d.length() < 1e-4f)
        return circle(a, r);
    float ang = std::atan2(d.y, d.x) * kRadToDeg;
    if (open_)
        close();
    // Half circle around b, then one around a, with arc's joining line and close forming the two
    // long sides. For a = (0,0), b = (10,0) and width 4 the outline runs from (10,-2) round to
    // (10,2), along to (0,2) and round to (0,-2).
    arc(b, {r, r}, ang - 90, ang + 90);
    arc(a, {r, r}, ang + 90, ang + 270);
    return close();
}

// The ends are flush with a and b, not extended by half the width. The corners listed here have
// negative area, so polygon reverses them into the common winding.
Path& Path::bar(Vec2 a, Vec2 b, float width) {
    Vec2 d = (b - a).normalized();
    Vec2 n{-d.y * width / 2, d.x * width / 2};
    return polygon({a + n, b + n, b - n, a - n});
}

Path& Path::ring(Vec2 center, float outer, float inner) {
    circle(center, outer);
    // Relies on the inner circle being the last contour. A zero or negative inner radius leaves a
    // full disc.
    if (inner > 0)
        circle(center, inner).reverseLast();
    return *this;
}

// Outer and inner corners alternate every 180 / points degrees, so five points give ten corners 36
// degrees apart, starting with an outer one at the given rotation.
Path& Path::star(Vec2 center, int points, float outer, float inner, float rotationDegrees) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float ang = (rotationDegrees + 180.0f * float(i) / float(points)) * kDegToRad;
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({center.x + r * std::cos(ang), center.y + r * std::sin(ang)});
    }
    return polygon(pts);
}

Path& Path::append(const Path& other, const Affine& t) {
    if (open_)
        close();
    for (const Command& c : other.cmds_) {
        Command x = c;
        for (Vec2& p : x.p)
            p = t.apply(p);
        cmds_.push_back(x);
    }
    // The next lineTo must start a contour of its own, even if the appended path ended without a
    // Close.
    open_ = false;
    return *this;
}

// Replaces the last contour with the same outline in the opposite direction and the same starting
// point. Triangle A, B, C becomes Move A, Line C, Line B, Line A, Close. A path without any Move
// is left as it is.
Path& Path::reverseLast() {
    if (open_)
        close();
    // Find the last contour and rebuild it backwards from its flattened-free control structure.
    std::size_t start = cmds_.size();
    while (start > 0 && cmds_[start - 1].verb != Verb::Move)
        --start;
    if (start == 0)
        return *this;
    --start;
    std::vector<Command> contour(cmds_.begin() + std::ptrdiff_t(start), cmds_.end());
    cmds_.resize(start);
    // Points at the end of each command, to know where each segment begins.
    std::vector<Vec2> ends;
    for (const Command& c : contour) {
        switch (c.verb) {
        case Verb::Move:
        case Verb::Line:
            ends.push_back(c.p[0]);
            break;
        case Verb::Quad:
            ends.push_back(c.p[1]);
            break;
        case Verb::Cubic:
            ends.push_back(c.p[2]);
            break;
        case Verb::Close:
            ends.push_back(contour[0].p[0]);
            break;
        }
    }
    std::vector<Command> out;
    Vec2 first = contour[0].p[0];
    // The closing edge (last point back to the start) becomes the first edge of the reversed contour.
    std::size_t last = contour.size() - 1;
    while (last > 0 && contour[last].verb == Verb::Close)
        --last;
    out.push_back({Verb::Move, {first, {}, {}}});
    Vec2 lastPoint = ends[last];
    // A contour that already returned to its start, such as a circle, has no closing edge to add.
    if (!approxEqual(Vec3(lastPoint), Vec3(first)))
        out.push_back({Verb::Line, {lastPoint, {}, {}}});
    // Segment i ran from ends[i - 1] to ends[i], so its reverse ends at ends[i - 1]. A cubic must
    // also swap its two control points to keep its shape. Stopping at 1 skips the Move and keeps
    // the unsigned index from wrapping.
    for (std::size_t i = last; i >= 1; --i) {
        const Command& c = contour[i];
        Vec2 begin = ends[i - 1];
        switch (c.verb) {
        case Verb::Line:
            out.push_back({Verb::Line, {begin, {}, {}}});
            break;
        case Verb::Quad:
            out.push_back({Verb::Quad, {c.p[0], begin, {}}});
            break;
        case Verb::Cubic:
            out.push_back({Verb::Cubic, {c.p[1], c.p[0], begin}});
            break;
        default:
            break;
        }
    }
    out.push_back({Verb::Close, {}});
    cmds_.insert(cmds_.end(), out.begin(), out.end());
    return *this;
}

Path Path::transformed(const Affine& t) const {
    Path out;
    out.append(*this, t);
    return out;
}

namespace {

// A quadratic cut into n equal steps strays from its chords by at most dd / (2 n^2), so this n
// keeps it within half the tolerance until the cap of 256. With dd = 10 and tol = 0.1 that is 10
// steps. p0 is not written, since the caller's contour already ends there.
void flattenQuad(std::vector<Vec2>& out, Vec2 p0, Vec2 c, Vec2 p1, float tol) {
    float dd = ((p0 + p1) * 0.5f - c).length();
    int n = std::clamp(int(std::ceil(std::sqrt(dd / tol))), 1, 256);
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / float(n), u = 1 - t;
        out.push_back(p0 * (u * u) + c * (2 * u * t) + p1 * (t * t));
    }
}

// The same idea for a cubic, whose error is at most 0.75 dd / n^2. With dd = 12 and tol = 0.1 the
// root is 9.49, so 10 steps are used.
void flattenCubic(std::vector<Vec2>& out, Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p1, float tol) {
    float dd = std::max((p0 - c1 * 2 + c2).length(), (c1 - c2 * 2 + p1).length());
    int n = std::clamp(int(std::ceil(std::sqrt(dd * 0.75f / tol))), 1, 512);
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / float(n), u = 1 - t;
        out.push_back(p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p1 * (t * t * t));
    }
}

} // namespace

// Each Move starts a new list. Close adds no point, so whoever reads the result must join the last
// point to the first, as the rasterizer does.
std::vector<std::vector<Vec2>> Path::flatten(float tolerance) const {
    std::vector<std::vector<Vec2>> out;
    Vec2 cur;
    for (const Command& c : cmds_) {
        switch (c.verb) {
        case Verb::Move:
            out.push_back({c.p[0]});
            cur = c.p[0];
            break;
        case Verb::Line:
            if (out.empty())
                out.push_back({cur});
            out.back().push_back(c.p[0]);
            cur = c.p[0];
            break;
        case Verb::Quad:
            if (out.empty())
                out.push_back({cur});
            flattenQuad(out.back(), cur, c.p[0], c.p[1], tolerance);
            cur = c.p[1];
            break;
        case Verb::Cubic:
            if (out.empty())
                out.push_back({cur});
            flattenCubic(out.back(), cur, c.p[0], c.p[1], c.p[2], tolerance);
            cur = c.p[2];
            break;
        case Verb::Close:
            break;
        }
    }
    return out;
}

// Neighbouring capsules overlap at each joint, which fills it with a round cap. They share one
// winding, so overlaps add up instead of cancelling. Closing needs at least three points, because
// with two it would only repeat the same edge.
Path strokePolyline(const std::vector<Vec2>& points, float width, bool closed) {
    Path p;
    if (points.size() == 1)
        return p.circle(points[0], width / 2);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        p.capsule(points[i], points[i + 1], width);
    if (closed && points.size() > 2)
        p.capsule(points.back(), points.front(), width);
    return p;
}

} // namespace zb::art
