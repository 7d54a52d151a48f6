/*
 * Draws a picture as a tinted quad placed by its pivot, and tells the renderer's callers which
 * pixels it touches and whether it hides what lies behind. Size, drawing, bounds and the cover
 * test share localBounds(), so they agree on the quad. Setters call markChanged() only when a
 * value differs.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/object.h"

namespace zb {

void SpriteRenderer::setPicture(PictureHandle picture) {
    if (picture != picture_) {
        picture_ = std::move(picture);
        markChanged();
    }
}

Vec2 SpriteRenderer::size() const {
    // Either side being non-zero counts as an explicit size. Otherwise a 200 by 50 picture
    // measures 2 by 0.5 units.
    if (size_.x != 0 || size_.y != 0 || !picture_)
        return size_;
    return {float(picture_->width) / kDefaultPixelsPerUnit, float(picture_->height) / kDefaultPixelsPerUnit};
}

void SpriteRenderer::setSize(Vec2 worldSize) {
    if (!(worldSize == size_)) {
        size_ = worldSize;
        markChanged();
    }
}

void SpriteRenderer::setPivot(Vec2 pivot) {
    if (!(pivot == pivot_)) {
        pivot_ = pivot;
        markChanged();
    }
}

void SpriteRenderer::setColor(Color c) {
    if (!(c == color_)) {
        color_ = c;
        markChanged();
    }
}

void SpriteRenderer::setFlip(bool x, bool y) {
    if (x != flipX_ || y != flipY_) {
        flipX_ = x;
        flipY_ = y;
        markChanged();
    }
}

void SpriteRenderer::setAlpha(float a) {
    setColor(color_.withAlpha(a));
}

Rect SpriteRenderer::localBounds() const {
    Vec2 s = size();
    // Places the pivot at the local origin: a 2 by 1 quad with pivot (0.5, 0.5) starts at (-1,
    // -0.5).
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

std::optional<Rect> SpriteRenderer::pixelBounds(const RenderView& view) const {
    if (!picture_ || picture_->empty())
        return Rect{};
    return view.localRectToPixels(object(), localBounds());
}

// Answers true just when the quad surely hides the rectangle; a missing picture, tint alpha below
// 1, a see-through picture or a slanted quad gives false.
bool SpriteRenderer::coversOpaquely(const RenderView& view, Rect pixels) const {
    if (!picture_ || picture_->empty() || color_.a < 1)
        return false;
    // Serial and version together identify the picture's content, so isOpaque() runs again only
    // after that key changes.
    std::uint64_t key = picture_->serial() * 1000003u + picture_->version();
    if (key != opaqueChecked_) {
        opaque_ = picture_->isOpaque();
        opaqueChecked_ = key;
    }
    if (!opaque_)
        return false;
    Affine2 t = view.planeToPixels(object());
    if (!t.isAxisAligned())
        return false;
    Rect b = localBounds();
    Vec2 a = t.apply({b.x, b.y}), c = t.apply({b.x + b.width, b.y + b.height});
    // The transform may mirror an axis, so the corners are sorted first.
    float x0 = std::min(a.x, c.x), x1 = std::max(a.x, c.x), y0 = std::min(a.y, c.y), y1 = std::max(a.y, c.y);
    return x0 <= pixels.x + 0.5f && y0 <= pixels.y + 0.5f && x1 >= pixels.x + pixels.width - 0.5f &&
           y1 >= pixels.y + pixels.height - 0.5f;
}

void SpriteRenderer::draw(Painter& painter, const RenderView&) {
    if (!picture_ || picture_->empty() || color_.a <= 0)
        return;
    painter.drawPicture(*picture_, localBounds(), color_, {0, 0, 1, 1}, flipX_, flipY_);
}

} // namespace zb
