#pragma once
// Vector outlines: contours of lines and Bezier curves, with builders for the shapes the art uses.
// Curves are kept as curves and flattened only when rasterised, after any transform, so a shape drawn
// in a unit box and scaled up stays smooth.
#include "platform/core/math.h"

#include <vector>

namespace zb::art {

// 2D affine transform: (x, y) -> (a x + c y + e, b x + d y + f).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine scale(float s) { return scale(s, s); }
    static Affine rotate(float degrees);
    // This transform applied after `inner`.
    Affine operator*(const Affine& inner) const;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    float scaleFactor() const; // the larger stretch, for flattening tolerance
};

class Path {
public:
    enum class Verb { Move, Line, Quad, Cubic, Close };
    struct Command {
        Verb verb;
        Vec2 p[3];
    };

    Path& moveTo(Vec2 p);
    Path& lineTo(Vec2 p);
    Path& quadTo(Vec2 control, Vec2 p);
    Path& cubicTo(Vec2 c1, Vec2 c2, Vec2 p);
    // Elliptical arc around `center` from angle a0 to a1 (degrees, 0 = +x, growing towards +y);
    // joins the current point with a line when one exists.
    Path& arc(Vec2 center, Vec2 radii, float a0, float a1);
    Path& close();

    // Closed shapes. All are wound the same way (clockwise on screen), so that unions add up; `reversed`
    // turns a contour into a hole inside another.
    Path& circle(Vec2 center, float radius) { return ellipse(center, {radius, radius}); }
    Path& ellipse(Vec2 center, Vec2 radii);
    Path& rect(Rect r);
    Path& roundedRect(Rect r, float radius);
    Path& polygon(const std::vector<Vec2>& points);
    // A thick line with round ends.
    Path& capsule(Vec2 a, Vec2 b, float width);
    // A thick line with square ends.
    Path& bar(Vec2 a, Vec2 b, float width);
    // A ring between two radii (the inner one wound backwards as a hole).
    Path& ring(Vec2 center, float outer, float inner);
    Path& star(Vec2 center, int points, float outer, float inner, float rotationDegrees = -90);
    // Appends another path, transformed.
    Path& append(const Path& other, const Affine& t = {});
    // The last contour wound the other way.
    Path& reverseLast();

    Path transformed(const Affine& t) const;
    const std::vector<Command>& commands() const { return cmds_; }
    bool empty() const { return cmds_.empty(); }

    // The outlines as closed polygons, curves flattened to within `tolerance` pixels.
    std::vector<std::vector<Vec2>> flatten(float tolerance = 0.1f) const;

private:
    std::vector<Command> cmds_;
    Vec2 current_;
    Vec2 start_;
    bool open_ = false;
};

// A stroke of a polyline as a fill: one thick segment per edge and round joints.
Path strokePolyline(const std::vector<Vec2>& points, float width, bool closed = false);

} // namespace zb::art
