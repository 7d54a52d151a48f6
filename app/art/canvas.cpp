/*
 * Turns shapes and text into coverage masks and blends paint through them. Every drawing call ends
 * in fillMaskAt, the one place where mask, opacity and clip are multiplied together. Each clip is
 * stored already combined with those below it, so only the top of the stack is read.
 */
#include "app/art/canvas.h"

#include "app/art/rasterizer.h"

#include <algorithm>
#include <cmath>

namespace zb::art {

void Canvas::clear(Color c) {
    Premul p = Premul::from(c);
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            pix_.at(x, y) = p;
}

void Canvas::fillMaskAt(const Mask& mask, int ox, int oy, const Paint& paint, float opacity) {
    bool solid = paint.isSolid();
    Premul sc = Premul::from(paint.solid());
    for (int y = 0; y < mask.height(); ++y) {
        // The mask may hang over any side of the canvas; the rows and columns outside are skipped.
        int ty = y + oy;
        if (ty < 0 || ty >= height())
            continue;
        for (int x = 0; x < mask.width(); ++x) {
            int tx = x + ox;
            if (tx < 0 || tx >= width())
                continue;
            float k = mask.at(x, y) * opacity * clipAt(tx, ty);
            if (k <= 0)
                continue;
            // Paint is evaluated at the pixel's centre in canvas space, not in the path's own
            // space, so gradients ignore the transform given to fill.
            Premul c = solid ? sc : Premul::from(paint.at({float(tx) + 0.5f, float(ty) + 0.5f}));
            pix_.blend(tx, ty, c, k);
        }
    }
}

void Canvas::fillMask(const Mask& mask, const Paint& paint, float opacity) {
    fillMaskAt(mask, 0, 0, paint, opacity);
}

void Canvas::fill(const Path& path, const Paint& paint, float opacity, const Affine& t) {
    Coverage c = rasterizeBounded(path, width(), height(), t);
    fillMaskAt(c.mask, c.x, c.y, paint, opacity);
}

Mask Canvas::coverage(const Path& path, const Affine& t) const {
    return rasterize(path, width(), height(), t);
}

void Canvas::shadow(const Path& path, Color color, Vec2 offset, float blurRadius, const Affine& t) {
    // The offset is applied after t, so it stays in canvas pixels even when t scales or rotates
    // the shape.
    Mask m = coverage(path, Affine::translate(offset.x, offset.y) * t);
    fillMask(blurRadius > 0.5f ? m.blurred(blurRadius) : m, color);
}

namespace {

Mask rotate180(const Mask& m) {
    Mask out(m.width(), m.height());
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            out.at(m.width() - 1 - x, m.height() - 1 - y) = m.at(x, y);
    return out;
}

} // namespace

Rect Canvas::text(std::string_view utf8, const TextStyle& style, Vec2 anchor, const Paint& paint, Align align,
                  float opacity) {
    Mask m = textMask(utf8, style);
    if (m.width() == 0)
        return {};
    float x = align == Align::Center ? anchor.x - float(m.width()) / 2
              : align == Align::Left ? anchor.x
                                     : anchor.x - float(m.width());
    // Whole-pixel placement keeps the glyph coverage as it was rasterized, without resampling.
    int ox = int(std::lround(x));
    int oy = int(std::lround(anchor.y - float(m.height()) / 2));
    fillMaskAt(m, ox, oy, paint, opacity);
    return {float(ox), float(oy), float(m.width()), float(m.height())};
}

Rect Canvas::textRotated180(std::string_view utf8, const TextStyle& style, Vec2 anchor, const Paint& paint) {
    Mask m = textMask(utf8, style);
    if (m.width() == 0)
        return {};
    m = rotate180(m);
    int ox = int(std::lround(anchor.x - float(m.width()) / 2));
    int oy = int(std::lround(anchor.y - float(m.height()) / 2));
    fillMaskAt(m, ox, oy, paint);
    return {float(ox), float(oy), float(m.width()), float(m.height())};
}

void Canvas::textWithShadow(std::string_view utf8, const TextStyle& style, Vec2 anchor, const Paint& paint,
                            Color shadowColor, Vec2 offset, float blur) {
    Mask m = textMask(utf8, style);
    if (m.width() == 0)
        return;
    int ox = int(std::lround(anchor.x - float(m.width()) / 2));
    int oy = int(std::lround(anchor.y - float(m.height()) / 2));
    // Blur inside a padded copy so the halo is not cut at the ink box.
    int pad = int(std::ceil(blur * 2)) + 2;
    // A blur of 2.5 gives a pad of 7 pixels on each side.
    Mask padded(m.width() + pad * 2, m.height() + pad * 2);
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            padded.at(x + pad, y + pad) = m.at(x, y);
    Mask halo = blur > 0.5f ? padded.blurred(blur) : padded;
    // Stepping back by pad lines the halo up with the ink again before the offset moves it. The
    // ink is painted afterwards so that it lies on top.
    fillMaskAt(halo, ox - pad + int(std::lround(offset.x)), oy - pad + int(std::lround(offset.y)),
               shadowColor);
    fillMaskAt(m, ox, oy, paint);
}

void Canvas::pushClip(const Path& path, const Affine& t) {
    pushClip(coverage(path, t));
}

// The mask is read at canvas coordinates, so it must be as large as the canvas. Combining into a
// copy leaves the outer clip untouched, ready for popClip to restore.
void Canvas::pushClip(const Mask& mask) {
    Mask m = mask;
    if (!clips_.empty())
        m.intersect(clips_.back());
    clips_.push_back(std::move(m));
}

// With no clip in force this does nothing.
void Canvas::popClip() {
    if (!clips_.empty())
        clips_.pop_back();
}

} // namespace zb::art
