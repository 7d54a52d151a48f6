/*
 * Turns shapes, pictures and text into triangles, rectangles and image draws for the render
 * device. Callers work in local units with y up: the current transform takes them to pixels, and
 * the flip to the device's y-down rows comes last, in pixelVertex or where a device rectangle is
 * filled in. Transform, opacity and clip are stacks that each drawing call reads, so pushes and
 * pops must pair up; resetState clears them all. Triangle shapes collect in vertices_ and indices_
 * and end with flush, which leaves both empty for the next shape.
 */
#include "platform/render/painter.h"

#include "platform/render/text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zb {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::uint8_t byte(float v) {
    // Clamping comes before rounding, so an overbright colour saturates instead of wrapping round;
    // 0.5 becomes 127.5 and rounds to 128.
    return std::uint8_t(std::lround(clamp01(v) * 255.0f));
}

// A quarter turn counter-clockwise with y up: (1, 0) gives (0, 1), the left side of a line running
// right. The stroke code relies on this side.
Vec2 perp(Vec2 v) {
    return {-v.y, v.x};
}

int segmentsFor(float radiusPixels, float sweepRadians) {
    // About one segment per 3 pixels of arc, never fewer than a few.
    int n = int(std::ceil(radiusPixels * std::abs(sweepRadians) / 3.0f));
    // The floor grows with the sweep: a full circle gets at least 12 segments and a quarter at
    // least 3, however small. A circle of radius 30 pixels has about 188 pixels of arc and so gets
    // 63.
    int minimum = std::max(3, int(std::ceil(std::abs(sweepRadians) / (2 * kPi) * 12)));
    return std::clamp(n, minimum, 128);
}

// Rectangles that don't meet give a size of zero, never a negative one, which visible() then reads
// as a clip that hides everything.
Rect intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

Painter::Painter(RenderDevice& device) : device_(device) {}

// Puts every stack back to its starting state, so a push left unpopped by one user can't leak into
// the next. The base clip is pushed onto the emptied stack and so is cut to the target only.
// Without one, the device is told to drop its clip only if a clip was in force.
void Painter::resetState(std::optional<Rect> baseClip) {
    transform_ = Affine2::identity();
    transformStack_.clear();
    opacity_ = 1;
    opacityStack_.clear();
    blend_ = BlendMode::Alpha;
    bool hadClip = !clipStack_.empty();
    clipStack_.clear();
    if (baseClip)
        pushClipPixels(*baseClip);
    else if (hadClip)
        applyClip();
}

Vec2 Painter::targetSize() const {
    return {float(device_.width()), float(device_.height())};
}

float Painter::pixelScale() const {
    // The square root of the area scale, one number for both axes: a transform that scales by 2
    // across and 8 up gives 4. Widths, text sizes and segment counts use it.
    return std::sqrt(std::abs(transform_.determinant()));
}

// The parent goes on the left of the product, so `local` acts inside the space already in force.
// The old transform is saved whole, which lets popTransform restore it exactly without an inverse.
void Painter::pushTransform(const Affine2& local) {
    transformStack_.push_back(transform_);
    transform_ = transform_ * local;
}

void Painter::popTransform() {
    if (transformStack_.empty())
        return;
    transform_ = transformStack_.back();
    transformStack_.pop_back();
}

void Painter::pushOpacity(float alpha) {
    opacityStack_.push_back(opacity_);
    // Nested opacities multiply: 0.5 inside 0.5 draws at 0.25. The product reaches the colours in
    // byte form, through pixelVertex or the device calls.
    opacity_ *= clamp01(alpha);
}

void Painter::popOpacity() {
    if (opacityStack_.empty())
        return;
    opacity_ = opacityStack_.back();
    opacityStack_.pop_back();
}

// Under a rotation the clip is the bounding box of the turned rectangle, since the device clips to
// upright rectangles only through PixelRect.
void Painter::pushClip(Rect r) {
    pushClipPixels(toPixels(r));
}

void Painter::pushClipPixels(Rect pixels) {
    Rect current = clipStack_.empty() ? Rect{0, 0, targetSize().x, targetSize().y} : clipStack_.back().pixels;
    // Each entry holds the intersection with the one below it, so an inner clip can never widen an
    // outer one and the top entry alone is the clip in force.
    clipStack_.push_back({intersect(current, pixels)});
    applyClip();
}

void Painter::popClip() {
    if (clipStack_.empty())
        return;
    clipStack_.pop_back();
    applyClip();
}

// Sends the top of the stack to the device, or no clip when the stack is empty. Edges round
// outwards so that partly covered pixels stay in.
void Painter::applyClip() {
    std::optional<PixelRect> want;
    if (!clipStack_.empty()) {
        Rect r = clipStack_.back().pixels;
        int x0 = int(std::floor(r.x)), x1 = int(std::ceil(r.x + r.width));
        int y0 = int(std::floor(r.y)), y1 = int(std::ceil(r.y + r.height));
        int h = device_.height();
        // The device counts rows from the top, so the clip's upper edge y1 becomes its first row:
        // on a target 1080 high, y from 100 to 300 starts at row 780 with height 200.
        want = PixelRect{x0, h - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    // Clip changes cost the SDL renderer a state flush; skip the ones that change nothing.
    if (clipKnown_ && want == appliedClip_)
        return;
    device_.setClip(want);
    // The comparison above knows only clips sent from here. A clip set on the device by another
    // route would leave this copy stale, and a needed call could be skipped.
    appliedClip_ = want;
    clipKnown_ = true;
}

// Takes all four corners because rotation or mirroring can make any of them the extreme. The
// result is an upright bounding box whose size is never negative, even for a rectangle with
// negative width.
Rect Painter::toPixels(Rect r) const {
    Vec2 c[4] = {transform_.apply({r.x, r.y}), transform_.apply({r.x + r.width, r.y}),
                 transform_.apply({r.x, r.y + r.height}), transform_.apply({r.x + r.width, r.y + r.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Painter::visible(Rect pixels) const {
    // Edges count as inside, so a box that only touches the clip still passes. This is a cheap
    // early test; the device's clip does the exact cutting.
    Rect bounds = clipStack_.empty() ? Rect{0, 0, targetSize().x, targetSize().y} : clipStack_.back().pixels;
    return pixels.x <= bounds.x + bounds.width && pixels.x + pixels.width >= bounds.x &&
           pixels.y <= bounds.y + bounds.height && pixels.y + pixels.height >= bounds.y && bounds.width > 0 &&
           bounds.height > 0;
}

// The one place where triangle vertices change from y up to y down, with v flipped to match, and
// where the current opacity joins the alpha. Callers pass pixels with y up and colours without
// opacity; multiplying it in beforehand would apply it twice.
DeviceVertex Painter::pixelVertex(Vec2 p, Color c, Vec2 uv) const {
    DeviceVertex v;
    v.x = p.x;
    v.y = float(device_.height()) - p.y;
    v.r = byte(c.r);
    v.g = byte(c.g);
    v.b = byte(c.b);
    v.a = byte(c.a * opacity_);
    v.u = uv.x;
    v.v = 1.0f - uv.y;
    return v;
}

// Sends the collected triangles as one device call with the current blend mode. Clearing keeps the
// vectors' capacity, so later shapes reuse the memory.
void Painter::flush(const Picture* texture) {
    if (!indices_.empty())
        device_.drawGeometry(texture, blend_, vertices_, indices_);
    vertices_.clear();
    indices_.clear();
}

// Fills an outline already in pixels as a triangle fan from its first point, which is right only
// for convex shapes. With `feather`, each point becomes a solid vertex half a pixel inside and a
// clear one half a pixel outside, giving a one-pixel ramp centred on the true edge.
void Painter::fillConvexPixels(std::span<const Vec2> outline, Color c, bool feather) {
    std::size_t n = outline.size();
    if (n < 3 || c.a * opacity_ <= 0)
        return;
    // Signed area tells the winding; the rim is pushed outwards along each vertex's mean normal.
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % n];
        // Twice the signed area. The unit square (0,0), (1,0), (1,1), (0,1) sums to 2, so it is
        // counter-clockwise; a mirroring transform turns the sum negative, and `side` flips the
        // normals to keep the rim outside.
        area += a.x * b.y - b.x * a.y;
    }
    float side = area >= 0 ? 1.0f : -1.0f;
    int base = int(vertices_.size());
    if (!feather) {
        for (auto p : outline)
            vertices_.push_back(pixelVertex(p, c));
        for (std::size_t i = 1; i + 1 < n; ++i) {
            indices_.push_back(base);
            indices_.push_back(base + int(i));
            indices_.push_back(base + int(i) + 1);
        }
        flush(nullptr);
        return;
    }
    Color clearC = c.withAlpha(0);
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 prev = outline[(i + n - 1) % n], p = outline[i], next = outline[(i + 1) % n];
        Vec2 e0 = (p - prev).normalized(), e1 = (next - p).normalized();
        // Outward normals of the two edges (for counter-clockwise outlines the outside is to the right).
        Vec2 n0 = Vec2{e0.y, -e0.x} * side, n1 = Vec2{e1.y, -e1.x} * side;
        Vec2 m = (n0 + n1).normalized();
        // Dividing by the cosine of half the turn keeps the rim half a pixel from both edges. At a
        // square corner the cosine is 0.707 and the offset 0.707 pixels; the floor of 0.25 stops a
        // needle-sharp corner from going past 2 pixels.
        float cosHalf = std::max(dot(m, n0), 0.25f);
        Vec2 off = m * (0.5f / cosHalf);
        vertices_.push_back(pixelVertex(p - off, c));
        vertices_.push_back(pixelVertex(p + off, clearC));
    }
    // Solid vertices sit at even offsets from base and clear ones at odd offsets. This fan joins
    // the solid ones; the loop after it builds the rim, wrapping round to the first point.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + int(i) * 2);
        indices_.push_back(base + int(i + 1) * 2);
    }
    for (std::size_t i = 0; i < n; ++i) {
        int a = base + int(i) * 2, b = base + int((i + 1) % n) * 2;
        indices_.insert(indices_.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    flush(nullptr);
}

void Painter::fillRect(Rect r, Color c) {
    if (r.width <= 0 || r.height <= 0 || c.a * opacity_ <= 0)
        return;
    Rect px = toPixels(r);
    if (!visible(px))
        return;
    // An upright rectangle goes to the device as a plain rectangle, without triangles or a soft
    // rim. A turned one has slanted edges, so it takes the feathered path below.
    if (transform_.isAxisAligned()) {
        device_.fillRect(px.x, float(device_.height()) - (px.y + px.height), px.width, px.height, byte(c.r),
                         byte(c.g), byte(c.b), byte(c.a * opacity_), blend_);
        return;
    }
    Vec2 outline[4] = {transform_.apply({r.x, r.y}), transform_.apply({r.x + r.width, r.y}),
                       transform_.apply({r.x + r.width, r.y + r.height}),
                       transform_.apply({r.x, r.y + r.height})};
    fillConvexPixels(outline, c, true);
}

void Painter::fillRoundedRect(Rect r, float radius, Color c) {
    // Half the shorter side is the most a corner can take: a 100 x 40 box asked for radius 30 gets
    // 20 and ends in half circles.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
    if (radius <= 0) {
        fillRect(r, c);
        return;
    }
    if (!visible(toPixels(r)))
        return;
    outline_.clear();
    float rpx = radius * pixelScale();
    int seg = std::max(2, segmentsFor(rpx, kPi / 2));
    // Centres run lower right, upper right, upper left, lower left, and arc k starts at -90
    // degrees plus k quarter turns. Each arc ends where the straight side to the next begins, so
    // the points form one counter-clockwise outline and the fan needs no separate side pieces.
    Vec2 centers[4] = {{r.x + r.width - radius, r.y + radius},
                       {r.x + r.width - radius, r.y + r.height - radius},
                       {r.x + radius, r.y + r.height - radius},
                       {r.x + radius, r.y + radius}};
    for (int k = 0; k < 4; ++k) {
        float a0 = -kPi / 2 + float(k) * kPi / 2;
        for (int i = 0; i <= seg; ++i) {
            float a = a0 + float(i) / float(seg) * kPi / 2;
            outline_.push_back(transform_.apply(centers[k] + Vec2{std::cos(a), std::sin(a)} * radius));
        }
    }
    std::vector<Vec2> pts = outline_;
    fillConvexPixels(pts, c, true);
}

void Painter::fillCircle(Vec2 center, float radius, Color c) {
    fillEllipse(center, {radius, radius}, c);
}

void Painter::fillEllipse(Vec2 center, Vec2 radii, Color c) {
    if (radii.x <= 0 || radii.y <= 0)
        return;
    if (!visible(toPixels({center.x - radii.x, center.y - radii.y, radii.x * 2, radii.y * 2})))
        return;
    // The larger radius sets the segment count, so the long side of a flat ellipse stays smooth.
    float rpx = std::max(radii.x, radii.y) * pixelScale();
    int seg = segmentsFor(rpx, 2 * kPi);
    std::vector<Vec2> pts;
    pts.reserve(std::size_t(seg));
    for (int i = 0; i < seg; ++i) {
        float a = float(i) / float(seg) * 2 * kPi;
        pts.push_back(transform_.apply(center + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y}));
    }
    fillConvexPixels(pts, c, true);
}

void Painter::fillSoftEllipse(Vec2 center, Vec2 radii, Color c, float softness) {
    if (radii.x <= 0 || radii.y <= 0 || c.a * opacity_ <= 0)
        return;
    if (!visible(toPixels({center.x - radii.x, center.y - radii.y, radii.x * 2, radii.y * 2})))
        return;
    // The lower limit keeps a thin band between core and rim, so the inner ring never falls
    // exactly on the outer one. At 1 the inner ring shrinks to the centre and the whole ellipse
    // fades.
    softness = std::clamp(softness, 0.01f, 1.0f);
    float rpx = std::max(radii.x, radii.y) * pixelScale();
    int seg = segmentsFor(rpx, 2 * kPi);
    // Rings from the solid core out to the clear rim; the alpha falls off smoothly.
    constexpr int kRings = 4;
    int base = int(vertices_.size());
    vertices_.push_back(pixelVertex(transform_.apply(center), c));
    for (int ring = 0; ring <= kRings; ++ring) {
        float t = float(ring) / float(kRings);
        // With softness 0.4 the rings lie at 0.6, 0.7, 0.8, 0.9 and 1.0 of the radii. The alpha
        // factors are 1, 0.84, 0.5, 0.16 and 0, flat at both ends so that no edge shows where the
        // fade starts or stops.
        float radius = 1.0f - softness + softness * t;
        float fall = 1.0f - t;
        float alpha = fall * fall * (3 - 2 * fall);
        for (int i = 0; i < seg; ++i) {
            float a = float(i) / float(seg) * 2 * kPi;
            Vec2 p = center + Vec2{std::cos(a) * radii.x * radius, std::sin(a) * radii.y * radius};
            vertices_.push_back(pixelVertex(transform_.apply(p), c.withAlpha(c.a * alpha)));
        }
    }
    for (int i = 0; i < seg; ++i)
        indices_.insert(indices_.end(), {base, base + 1 + i, base + 1 + (i + 1) % seg});
    for (int ring = 0; ring < kRings; ++ring) {
        // Ring k begins at base + 1 + k * seg, after the single centre vertex. The modulo on the
        // neighbour closes each ring.
        int in = base + 1 + ring * seg, out = in + seg;
        for (int i = 0; i < seg; ++i) {
            int j = (i + 1) % seg;
            indices_.insert(indices_.end(), {in + i, out + i, out + j, in + i, out + j, in + j});
        }
    }
    flush(nullptr);
}

// The stroke is centred on the rectangle's edge, half its width inside and half outside. Its
// right-angle corners are sharp enough to be rounded on the outer side.
void Painter::strokeRect(Rect r, float width, Color c) {
    Vec2 pts[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    strokePolyline(pts, width, c, c, true, false);
}

void Painter::strokeCircle(Vec2 center, float radius, float width, Color c) {
    // At least 12 segments means a turn of at most 30 degrees at each point. Under an even scale
    // that stays below the 35-degree limit for round joints, so the ring is built from mitred
    // sections alone.
    int seg = segmentsFor(radius * pixelScale(), 2 * kPi);
    std::vector<Vec2> pts;
    for (int i = 0; i < seg; ++i) {
        float a = float(i) / float(seg) * 2 * kPi;
        pts.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    strokePolyline(pts, width, c, c, true, false);
}

// Expands one width and two end colours into a value for each point. Colour runs by point index,
// not by length, so unevenly spaced points give an uneven gradient.
void Painter::strokePolyline(std::span<const Vec2> points, float width, Color start, Color end, bool closed,
                             bool roundCaps) {
    std::size_t n = points.size();
    if (n < 2)
        return;
    std::vector<float> widths(n, width);
    std::vector<Color> colors(n);
    for (std::size_t i = 0; i < n; ++i)
        colors[i] = lerp(start, end, n > 1 ? float(i) / float(n - 1) : 0.0f);
    strokePolylineVarying(points, widths, colors, closed, roundCaps);
}

// Builds the whole stroke as one batch in pixels. First it cleans the points, then walks them
// adding a cross-section at each and joining it to the previous one, and last closes the loop if
// asked. Lists shorter than the points repeat their final value.
void Painter::strokePolylineVarying(std::span<const Vec2> points, std::span<const float> widths,
                                    std::span<const Color> colors, bool closed, bool roundCaps) {
    if (points.empty() || widths.empty() || colors.empty())
        return;
    // Work in pixels: drop repeated points, map widths by the transform's mean scale.
    std::vector<Vec2> p;
    std::vector<float> half;
    std::vector<Color> col;
    float scale = pixelScale();
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vec2 q = transform_.apply(points[i]);
        // Points less than 0.1 pixel from the last kept one are dropped, as so short a segment has
        // no dependable direction. Comparing with the kept point lets a slow run of tiny steps
        // still add up to a new point.
        if (!p.empty() && (q - p.back()).sqrLength() < 0.01f)
            continue;
        p.push_back(q);
        half.push_back(std::max(0.0f, (i < widths.size() ? widths[i] : widths.back()) * scale * 0.5f));
        col.push_back(i < colors.size() ? colors[i] : colors.back());
    }
    // A closed line whose last point repeats the first would have a closing segment of no length,
    // so the repeat goes. The three lists must shrink together because they share an index.
    if (closed && p.size() > 2 && (p.front() - p.back()).sqrLength() < 0.01f) {
        p.pop_back();
        half.pop_back();
        col.pop_back();
    }
    std::size_t n = p.size();
    // A line that collapses to a single point draws nothing, round caps or not.
    if (n < 2)
        return;
    {
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y, hw = 0;
        for (std::size_t i = 0; i < n; ++i) {
            x0 = std::min(x0, p[i].x);
            x1 = std::max(x1, p[i].x);
            y0 = std::min(y0, p[i].y);
            y1 = std::max(y1, p[i].y);
            hw = std::max(hw, half[i]);
        }
        if (!visible({x0 - hw - 1, y0 - hw - 1, x1 - x0 + 2 * hw + 2, y1 - y0 + 2 * hw + 2}))
            return;
    }
    // The software renderer snaps vertices to whole pixels, so the stroke is one strip of fairly large
    // triangles: four rails (outer rim, core, core, outer rim) joined with mitres, and round fans only where
    // a turn is sharp or a cap ends the line. Lines under a pixel wide are drawn a pixel wide and fainter.
    auto fade = [&](std::size_t i) {
        Color c = col[i];
        // A line half a pixel wide has half = 0.25 and draws at half its alpha.
        if (half[i] < 0.5f)
            c.a *= half[i] * 2;
        return c;
    };
    auto core = [&](std::size_t i) { return std::max(half[i] - 0.5f, 0.0f); };
    auto rim = [&](std::size_t i) { return std::max(half[i], 0.5f) + 0.5f; };
    auto dirOf = [&](std::size_t from, std::size_t to) { return (p[to] - p[from]).normalized(); };

    // One cross-section: four vertices across the line at `at`, offset along `left` (scaled for mitres).
    auto section = [&](Vec2 at, Vec2 left, float mitre, std::size_t i) {
        // The order is left rim, left core, right core, right rim. joinSections and the arc
        // anchors (a + 1 for left core, a + 2 for right core) depend on it.
        int base = int(vertices_.size());
        Color c = fade(i);
        vertices_.push_back(pixelVertex(at + left * (rim(i) * mitre), c.withAlpha(0)));
        vertices_.push_back(pixelVertex(at + left * (core(i) * mitre), c));
        vertices_.push_back(pixelVertex(at - left * (core(i) * mitre), c));
        vertices_.push_back(pixelVertex(at - left * (rim(i) * mitre), c.withAlpha(0)));
        return base;
    };
    auto joinSections = [&](int a, int b) {
        // Three quads between two sections: the left fade, the solid middle and the right fade.
        for (int k = 0; k < 3; ++k)
            indices_.insert(indices_.end(), {a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1});
    };
    // A round fan on one side of point i from direction d0 to d1 (unit vectors), anchored at `anchor` (a
    // point on the far rail, so no triangle is tiny).
    auto arc = [&](std::size_t i, Vec2 d0, float sweep, Vec2 anchor, int anchorIndex) {
        float r = rim(i);
        // One segment per 3 pixels of rim, at least one and at most 32. A cap with rim 3.5 has 11
        // pixels of half circle and gets 4.
        int seg = std::clamp(int(std::ceil(r * std::abs(sweep) / 3.0f)), 1, 32);
        float a0 = std::atan2(d0.y, d0.x);
        Color c = fade(i);
        int base = int(vertices_.size());
        for (int k = 0; k <= seg; ++k) {
            float a = a0 + sweep * float(k) / float(seg);
            Vec2 d{std::cos(a), std::sin(a)};
            vertices_.push_back(pixelVertex(p[i] + d * core(i), c));
            vertices_.push_back(pixelVertex(p[i] + d * r, c.withAlpha(0)));
        }
        int anchorVertex = anchorIndex;
        if (anchorVertex < 0) {
            anchorVertex = int(vertices_.size());
            vertices_.push_back(pixelVertex(anchor, c));
        }
        // Each step adds one solid triangle from the anchor to the core arc and two for the fading
        // band outside it.
        for (int k = 0; k < seg; ++k) {
            int a = base + k * 2, b = a + 2;
            indices_.insert(indices_.end(), {anchorVertex, a, b, a, a + 1, b + 1, a, b + 1, b});
        }
        return base;
    };

    // Gentler turns share one mitred section, which costs fewer triangles; sharper ones get two
    // sections and a round joint.
    constexpr float kRoundTurn = 35.0f * kPi / 180.0f;
    std::size_t segments = closed ? n : n - 1;
    // `previous` is the section the next segment starts from. `first` is kept so that a closed
    // line can join its end back to it.
    int first = -1, previous = -1;
    for (std::size_t i = 0; i < n; ++i) {
        bool hasIn = closed || i > 0, hasOut = closed || i + 1 < n;
        Vec2 dIn = hasIn ? dirOf((i + n - 1) % n, i) : Vec2{};
        Vec2 dOut = hasOut ? dirOf(i, (i + 1) % n) : Vec2{};
        if (!hasIn || !hasOut) {
            Vec2 d = hasIn ? dIn : dOut;
            int s = section(p[i], perp(d), 1, i);
            if (previous >= 0)
                joinSections(previous, s);
            if (roundCaps) {
                // The cap's half disc, from the left rail round the end to the right rail.
                Vec2 left = perp(d);
                // Both caps turn counter-clockwise by half a circle. From the left side that
                // passes behind the start point; from the right side, as at the end of the line,
                // it passes ahead.
                if (!hasIn)
                    arc(i, left, kPi, p[i] - left * core(i), s + 2);
                else
                    arc(i, -left, kPi, p[i] + left * core(i), s + 1);
            }
            previous = s;
            if (first < 0)
                first = s;
            continue;
        }
        // The signed angle between the two directions: from (1, 0) to (0, 1) is atan2(1, 0), +90
        // degrees, a left turn.
        float turn = std::atan2(dIn.x * dOut.y - dIn.y * dOut.x, dot(dIn, dOut));
        Vec2 nIn = perp(dIn), nOut = perp(dOut);
        Vec2 m = (nIn + nOut).normalized();
        // The mean normal must be stretched for the rails to keep their distance from both
        // segments: a 30-degree turn has cosine 0.966, so the offset grows by 1.035. Only the
        // mitred branch uses it.
        float cosHalf = std::max(dot(m, nIn), 0.2f);
        if (std::abs(turn) < kRoundTurn) {
            int s = section(p[i], m, 1.0f / cosHalf, i);
            if (previous >= 0)
                joinSections(previous, s);
            previous = s;
            if (first < 0)
                first = s;
            continue;
        }
        // A sharp turn: end the incoming rails, start the outgoing ones, round the outer side.
        int a = section(p[i], nIn, 1, i);
        if (previous >= 0)
            joinSections(previous, a);
        int b = section(p[i], nOut, 1, i);
        // Turning left puts the outside on the right (the -normal side).
        if (turn > 0)
            arc(i, -nIn, turn, p[i] + nIn * core(i), a + 1);
        else
            arc(i, nIn, turn, p[i] - nIn * core(i), a + 2);
        // The outgoing segment leaves from b, while `first` takes a: on a closed line the last
        // segment arrives along the incoming direction and has to end on the section made for it.
        previous = b;
        if (first < 0)
            first = a;
    }
    if (closed && previous >= 0 && first >= 0 && segments == n)
        joinSections(previous, first);
    flush(nullptr);
}

// Two textured triangles for a picture under a sheared transform. The texture rectangle may have a
// negative width or height, which is how mirroring arrives here.
void Painter::drawPictureQuad(const Picture& picture, const Vec2 c[4], Rect uv, Color tint) {
    // Corners: lower-left, lower-right, upper-right, upper-left, already in pixels.
    Vec2 uvs[4] = {
        {uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
    int base = int(vertices_.size());
    for (int k = 0; k < 4; ++k)
        vertices_.push_back(pixelVertex(c[k], tint, uvs[k]));
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    flush(&picture);
}

// Picks the cheapest device call that can show the transform: an upright blit, a rotated blit, or
// a textured quad for shear. `uv` is a part of the picture in 0..1 with v running up, and `tint`
// multiplies with the current opacity. A negative `dst` size is accepted as a mirror; only zero is
// refused.
void Painter::drawPicture(const Picture& picture, Rect dst, Color tint, Rect uv, bool flipX, bool flipY) {
    if (picture.empty() || dst.width == 0 || dst.height == 0 || tint.a * opacity_ <= 0)
        return;
    Rect px = toPixels(dst);
    if (!visible(px))
        return;
    // A device that draws no pixels still gets its count, after the visibility test, so hidden
    // pictures are left out of it.
    if (!device_.drawsPixels()) {
        device_.stats().imageCalls++;
        return;
    }
    ImageDraw d;
    d.picture = &picture;
    float sx0 = uv.x * float(picture.width), sx1 = (uv.x + uv.width) * float(picture.width);
    // Picture rows run from the top while v runs from the bottom. The upper half of a 64-row
    // picture, uv.y = 0.5 with height 0.5, maps to rows 0 to 32.
    float sy0 = (1 - uv.y - uv.height) * float(picture.height), sy1 = (1 - uv.y) * float(picture.height);
    d.source = {int(std::lround(std::min(sx0, sx1))), int(std::lround(std::min(sy0, sy1))),
                int(std::lround(std::abs(sx1 - sx0))), int(std::lround(std::abs(sy1 - sy0)))};
    // The source rounds to whole picture pixels, so a part narrower than half a pixel comes out as
    // zero and is not drawn.
    if (d.source.width <= 0 || d.source.height <= 0)
        return;
    d.r = byte(tint.r);
    d.g = byte(tint.g);
    d.b = byte(tint.b);
    d.a = byte(tint.a * opacity_);
    d.blend = blend_;
    // A negative rect size mirrors too.
    bool fx = flipX != (dst.width < 0), fy = flipY != (dst.height < 0);
    if (transform_.isAxisAligned()) {
        // Mirrors combine by exclusive or: one from the caller and one from a negative transform
        // scale cancel out.
        fx = fx != (transform_.a < 0);
        fy = fy != (transform_.d < 0);
        d.x = px.x;
        d.y = float(device_.height()) - (px.y + px.height);
        d.width = px.width;
        d.height = px.height;
        d.flipX = fx;
        d.flipY = fy;
        device_.drawImage(d);
        return;
    }
    if (transform_.isOrthogonal()) {
        // Rotation plus (possibly mirrored) scale: a rotated blit about the centre.
        bool mirrored = transform_.determinant() < 0;
        Vec2 centre = transform_.apply(dst.center());
        // The box is described unturned round its centre, with sizes taken from each axis's own
        // scale; the device then adds the rotation.
        float w = std::abs(dst.width) * transform_.scaleX(), h = std::abs(dst.height) * transform_.scaleY();
        float angle = transform_.rotationDegrees();
        d.x = centre.x - w / 2;
        d.y = float(device_.height()) - centre.y - h / 2;
        d.width = w;
        d.height = h;
        // Mirroring the y axis after the rotation equals an x-mirror turned the other way.
        d.flipX = fx;
        d.flipY = fy != mirrored;
        // The sign changes because the device's y axis points down, which reverses the sense of a
        // turn.
        d.angleDegrees = -angle;
        device_.drawImage(d);
        return;
    }
    // Sheared (a card turning about its vertical axis under a tilted camera): a textured quad.
    Rect u = uv;
    // Starting at the far edge and running backwards mirrors the texture: x = 0 with width 1
    // becomes x = 1 with width -1.
    if (fx) {
        u.x += u.width;
        u.width = -u.width;
    }
    if (fy) {
        u.y += u.height;
        u.height = -u.height;
    }
    Vec2 c[4] = {transform_.apply({dst.x, dst.y}), transform_.apply({dst.x + dst.width, dst.y}),
                 transform_.apply({dst.x + dst.width, dst.y + dst.height}),
                 transform_.apply({dst.x, dst.y + dst.height})};
    drawPictureQuad(picture, c, u, tint);
}

// Cuts the picture into a 3 x 3 grid and draws each cell by itself. Corners keep their border
// size, sides stretch along one axis and the middle along both. Borders are in picture pixels;
// `borderScale` changes only their drawn size, not the part of the picture they take.
void Painter::drawPictureSliced(const Picture& picture, Rect dst, SliceBorders b, Color tint,
                                float borderScale) {
    if (picture.empty())
        return;
    float W = float(picture.width), H = float(picture.height);
    float l = b.left * borderScale, r = b.right * borderScale, bo = b.bottom * borderScale,
          t = b.top * borderScale;
    // Borders wider than the box shrink in proportion.
    float fx = l + r > dst.width && l + r > 0 ? dst.width / (l + r) : 1.0f;
    // Borders of 20 + 20 in a box 30 wide get the factor 0.75, so 15 each, and the middle column
    // has no width left and is skipped. The two axes shrink independently.
    float fy = bo + t > dst.height && bo + t > 0 ? dst.height / (bo + t) : 1.0f;
    l *= fx;
    r *= fx;
    bo *= fy;
    t *= fy;
    float xs[4] = {dst.x, dst.x + l, dst.x + dst.width - r, dst.x + dst.width};
    float ys[4] = {dst.y, dst.y + bo, dst.y + dst.height - t, dst.y + dst.height};
    float us[4] = {0, b.left / W, 1 - b.right / W, 1};
    float vs[4] = {0, b.bottom / H, 1 - b.top / H, 1};
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            Rect cell{xs[ix], ys[iy], xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy]};
            Rect cuv{us[ix], vs[iy], us[ix + 1] - us[ix], vs[iy + 1] - vs[iy]};
            if (cell.width > 0 && cell.height > 0 && cuv.width > 0 && cuv.height > 0)
                drawPicture(picture, cell, tint, cuv);
        }
}

// Shows the part of the box that `amount` covers, as a straight wipe or a radial sweep. The
// picture is uncovered, not squeezed, because its texture part shrinks with the box. A null
// picture gives a plain fill in the tint colour.
void Painter::drawPictureFilled(const Picture* picture, Rect dst, const FillSpec& fill, Color tint) {
    float amount = clamp01(fill.amount);
    if (amount <= 0 || dst.width <= 0 || dst.height <= 0)
        return;
    if (fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical) {
        Rect part = dst, uv{0, 0, 1, 1};
        if (fill.method == FillMethod::Horizontal) {
            part.width = dst.width * amount;
            uv.width = amount;
            // Origin 1 fills from the right. A quarter of a box 200 wide starts 150 in, with uv.x
            // = 0.75, so the picture's right quarter stays in place. The vertical case does the
            // same from the top.
            if (fill.origin == 1) {
                part.x = dst.x + dst.width - part.width;
                uv.x = 1 - amount;
            }
        } else {
            part.height = dst.height * amount;
            uv.height = amount;
            if (fill.origin == 1) {
                part.y = dst.y + dst.height - part.height;
                uv.y = 1 - amount;
            }
        }
        if (picture)
            drawPicture(*picture, part, tint, uv);
        else
            fillRect(part, tint);
        return;
    }
    // Radial fills: a fan about a centre, clipped to the box.
    Vec2 centre;
    float start = 0, sweep = 0;
    float x0 = dst.x, x1 = dst.x + dst.width, y0 = dst.y, y1 = dst.y + dst.height;
    // Brings any origin into 0..3, negative ones included: -1 becomes 3, where a plain remainder
    // would index before the tables.
    int o = ((fill.origin % 4) + 4) % 4;
    if (fill.method == FillMethod::Radial360) {
        centre = dst.center();
        // Origins 0 to 3 start at the bottom, right, top and left.
        const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
        start = starts[o];
        sweep = 2 * kPi;
    } else if (fill.method == FillMethod::Radial180) {
        // The centre sits in the middle of one side and the half turn crosses the box from there:
        // origin 0 is the bottom side, starting left and passing over the top when clockwise.
        const Vec2 centres[4] = {
            {(x0 + x1) / 2, y0}, {x0, (y0 + y1) / 2}, {(x0 + x1) / 2, y1}, {x1, (y0 + y1) / 2}};
        const float starts[4] = {kPi, kPi / 2, 0, -kPi / 2};
        centre = centres[o];
        start = starts[o];
        sweep = kPi;
    } else {
        // The centre is a corner of the box, and the quarter turn lies between the two sides that
        // meet there.
        const Vec2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        const float starts[4] = {kPi / 2, 0, -kPi / 2, kPi};
        centre = corners[o];
        start = starts[o];
        sweep = kPi / 2;
    }
    // Half of a bottom Radial180 covers 180 down to 90 degrees when clockwise. Counter-clockwise,
    // the start moves to 0 and the sweep climbs to 90.
    float total = sweep * amount;
    float dir = fill.clockwise ? -1.0f : 1.0f;
    // Counter-clockwise fills start from the other end of the same arc.
    if (!fill.clockwise)
        start -= sweep;
    // Point where a ray from the centre leaves the box.
    auto boundary = [&](float a) {
        Vec2 d{std::cos(a), std::sin(a)};
        // The nearest of the sides the ray heads for is where it leaves the box. The small
        // thresholds matter when the centre lies on a side: the sine of a float pi is not quite
        // zero, and without them a ray along the bottom side would meet that side at distance 0
        // and fall back on the centre.
        float t = 1e9f;
        if (d.x > 1e-6f)
            t = std::min(t, (x1 - centre.x) / d.x);
        if (d.x < -1e-6f)
            t = std::min(t, (x0 - centre.x) / d.x);
        if (d.y > 1e-6f)
            t = std::min(t, (y1 - centre.y) / d.y);
        if (d.y < -1e-6f)
            t = std::min(t, (y0 - centre.y) / d.y);
        return centre + d * std::max(t, 0.0f);
    };
    std::vector<Vec2> pts;
    pts.push_back(boundary(start));
    // Box corners passed on the way, in sweep order.
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 c : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}}) {
        Vec2 v = c - centre;
        // A Radial90 centre is itself a corner, and has no direction from itself.
        if (v.sqrLength() < 1e-10f)
            continue;
        float a = std::atan2(v.y, v.x);
        // The angle already swept on reaching this corner, brought into one full turn. In a square
        // box filled a quarter clockwise from the top, the upper right corner is at 45 degrees and
        // is kept; the lower right one is at 135, past the 90 covered, and is dropped.
        float rel = (a - start) * dir;
        while (rel < 0)
            rel += 2 * kPi;
        while (rel >= 2 * kPi)
            rel -= 2 * kPi;
        if (rel > 1e-5f && rel < total - 1e-5f)
            corners.emplace_back(rel, c);
    }
    // The corners were tested in a fixed order that need not match the sweep; unsorted, the fan's
    // triangles would overlap.
    std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [rel, c] : corners)
        pts.push_back(c);
    pts.push_back(boundary(start + dir * total));
    std::vector<Vertex> verts;
    // Texture position follows place in the box, so the visible part of the picture doesn't move
    // as the amount changes.
    auto uvOf = [&](Vec2 p) { return Vec2{(p.x - x0) / dst.width, (p.y - y0) / dst.height}; };
    verts.push_back({centre, tint, uvOf(centre)});
    for (Vec2 p : pts)
        verts.push_back({p, tint, uvOf(p)});
    std::vector<int> idx;
    for (int i = 1; i + 1 < int(verts.size()); ++i)
        idx.insert(idx.end(), {0, i, i + 1});
    drawTriangles(picture, verts, idx);
}

// Draws the caller's triangles as given, with the transform and opacity applied but no soft rim
// and no visibility test. The indices are copied without an offset, so vertices_ must be empty on
// entry, which holds because each shape ends in flush.
void Painter::drawTriangles(const Picture* texture, std::span<const Vertex> vertices,
                            std::span<const int> indices) {
    if (vertices.empty() || indices.empty())
        return;
    if (!device_.drawsPixels()) {
        device_.stats().geometryCalls++;
        return;
    }
    for (const Vertex& v : vertices)
        vertices_.push_back(pixelVertex(transform_.apply(v.position), v.color, v.uv));
    indices_.assign(indices.begin(), indices.end());
    flush(texture);
}

// Lays the text out in pixels, shrinks it to fit if allowed, places the block in the box, then
// draws each line as a picture. Sizes from the engine are pixels and are divided by `scale` to get
// back to the box's units. That division is why a transform with almost no scale returns early.
void Painter::drawText(std::string_view utf8, Rect box, const TextStyle& style) {
    if (utf8.empty() || style.color.a * opacity_ <= 0)
        return;
    float scale = pixelScale();
    if (scale <= 1e-6f)
        return;
    TextEngine& engine = TextEngine::shared();
    TextStyle st = style;
    // Lay out in pixels at a whole pixel size, so each line is a sharp 1:1 picture.
    auto layoutAt = [&](float em) {
        // Leaves the chosen size in `st`, which is read again after the last layout to rasterize
        // at the same size. A size of 14.3 at scale 2 is 28.6 and becomes 29 pixels.
        st.size = std::max(1.0f, std::round(em * scale));
        return engine.layout(utf8, st, box.width * scale);
    };
    TextLayout layout = layoutAt(style.size);
    if (style.minSize > 0 && style.minSize < style.size) {
        float em = style.size;
        // Tries sizes 8% smaller until the block fits, with half a pixel of slack for rounding.
        // From 20 with a minimum of 10 it goes 18.4, 16.9 and so on; it stops at the minimum even
        // if the text still overflows.
        while (em > style.minSize &&
               (layout.size.x > box.width * scale + 0.5f || layout.size.y > box.height * scale + 0.5f)) {
            em = std::max(style.minSize, em * 0.92f);
            layout = layoutAt(em);
        }
    }
    int px = int(st.size);
    float blockH = layout.size.y / scale;
    // The alignment value reads as a 3 x 3 grid, rows from the top and columns from the left: 5 is
    // row 1, column 2, so middle right.
    int row = int(style.align) / 3, col = int(style.align) % 3;
    float top = box.y + box.height;
    if (row == 1)
        top = box.y + (box.height + blockH) / 2;
    else if (row == 2)
        top = box.y + blockH;
    Rect px0 = toPixels({box.x, top - blockH, box.width, blockH});
    // Reported before the pixel test, so a device that draws nothing still learns which text went
    // where. The area is the full box width by the block's height, not the extent of the glyphs.
    device_.textDrawn(utf8, px0.x, float(device_.height()) - (px0.y + px0.height), px0.width, px0.height);
    if (!device_.drawsPixels()) {
        device_.stats().textCalls++;
        return;
    }
    float y = top;
    // Snapping to whole pixels makes sense only for upright, unmirrored text; turned text would
    // gain nothing from it.
    bool snap = transform_.isAxisAligned() && transform_.a > 0 && transform_.d > 0;
    for (const TextLine& line : layout.lines) {
        float lw = line.width / scale, lh = line.height / scale;
        float x = box.x;
        if (col == 1)
            x = box.x + (box.width - lw) / 2;
        else if (col == 2)
            x = box.x + box.width - lw;
        if (!line.text.empty()) {
            auto picture = engine.rasterizeLine(line.text, px, style.bold);
            if (picture && !picture->empty()) {
                // Dividing the picture's size by the scale makes the transform bring it back to
                // its own pixel size, so glyphs are not resampled under an even scale.
                Rect dst{x, y - float(picture->height) / scale, float(picture->width) / scale,
                         float(picture->height) / scale};
                if (snap) {
                    // Whole pixels keep glyph edges crisp.
                    Vec2 p = transform_.apply({dst.x, dst.y + dst.height});
                    Vec2 q{std::round(p.x), std::round(p.y)};
                    Vec2 shift = (q - p) / scale;
                    dst.x += shift.x;
                    dst.y += shift.y;
                }
                device_.stats().textCalls++;
                // The offset is 1 pixel right and 1.5 down, divided by the scale so that zooming
                // doesn't change it. The shadow is drawn first and the glyphs cover it.
                if (style.shadow) {
                    Rect s = dst;
                    s.x += 1.0f / scale;
                    s.y -= 1.5f / scale;
                    drawPicture(*picture, s, style.shadowColor);
                }
                drawPicture(*picture, dst, style.color);
            }
        }
        // Moves down by the layout's line height, not the picture's, so an empty line still takes
        // its space.
        y -= lh * style.lineSpacing;
    }
}

// Rounds to the same whole pixel size as drawText, so the result matches what will be drawn under
// the current transform. It measures at style.size and doesn't try the smaller sizes that minSize
// allows.
Vec2 Painter::measureText(std::string_view utf8, const TextStyle& style, float maxWidth) const {
    float scale = pixelScale();
    if (scale <= 1e-6f)
        return {};
    TextStyle st = style;
    st.size = std::max(1.0f, std::round(style.size * scale));
    Vec2 s = TextEngine::shared().measure(utf8, st, maxWidth * scale);
    return s / scale;
}

} // namespace zb
