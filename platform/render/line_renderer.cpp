/*
 * Projects the points through the view to pixels and hands them to the painter as one stroke whose
 * width and colour run from start to end. The bounds use the same projection as the drawing, so
 * both follow the camera and, for local points, the object.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/object.h"

#include <algorithm>

namespace zb {

void LineRenderer::setRoundCaps(bool round) {
    if (round != roundCaps_) {
        roundCaps_ = round;
        markChanged();
    }
}

void LineRenderer::setWidth(float start, float end) {
    if (start != startWidth_ || end != endWidth_) {
        startWidth_ = start;
        endWidth_ = end;
        markChanged();
    }
}

void LineRenderer::setColors(Color start, Color end) {
    if (!(start == startColor_) || !(end == endColor_)) {
        startColor_ = start;
        endColor_ = end;
        markChanged();
    }
}

void LineRenderer::setAlpha(float a) {
    // Both ends get the same alpha, so a fade that differed between start and end is lost.
    setColors(startColor_.withAlpha(a), endColor_.withAlpha(a));
}

std::optional<Rect> LineRenderer::pixelBounds(const RenderView& view) const {
    if (points_.empty())
        return Rect{};
    const Object& o = object();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec3 p : points_) {
        Vec2 q = view.toPixels(worldSpace_ ? p : o.transformPoint(p));
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // Half the wider end in pixels plus 3 spare: width 0.05 at 100 pixels per unit gives 2.5 + 3 =
    // 5.5.
    float m = std::max(startWidth_, endWidth_) * view.pixelsPerUnit * 0.5f + 3;
    return Rect{x0 - m, y0 - m, x1 - x0 + 2 * m, y1 - y0 + 2 * m};
}

void LineRenderer::draw(Painter& painter, const RenderView& view) {
    std::size_t n = points_.size();
    if (n < 2 || (startColor_.a <= 0 && endColor_.a <= 0))
        return;
    // Project to pixels here so any camera (and local space) works; widths are world units.
    scratch_.resize(n);
    std::vector<float> widths(n);
    std::vector<Color> colors(n);
    const Object& o = object();
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 w = worldSpace_ ? points_[i] : o.transformPoint(points_[i]);
        scratch_[i] = view.toPixels(w);
        // Runs by index, not by distance; n is at least 2 here, so the divisor is never zero.
        float t = float(i) / float(n - 1);
        widths[i] = lerp(startWidth_, endWidth_, t) * view.pixelsPerUnit;
        colors[i] = lerp(startColor_, endColor_, t);
    }
    // The points and widths are pixels already; another transform would apply twice.
    painter.setTransform(Affine2::identity());
    painter.strokePolylineVarying(scratch_, widths, colors, loop_, roundCaps_);
}

} // namespace zb
