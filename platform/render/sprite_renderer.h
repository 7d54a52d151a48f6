#pragma once
// A picture in the world: a quad of `size` world units centred on the pivot, tinted, optionally mirrored.
#include "platform/core/tween.h"
#include "platform/render/picture.h"
#include "platform/render/renderer.h"

namespace zb {

class SpriteRenderer : public Renderer, public AlphaTarget {
public:
    // World units per picture pixel when no size is given.
    static constexpr float kDefaultPixelsPerUnit = 100;

    const PictureHandle& picture() const { return picture_; }
    void setPicture(PictureHandle picture);
    // Size in world units; (0, 0) means the picture's own size at kDefaultPixelsPerUnit.
    Vec2 size() const;
    void setSize(Vec2 worldSize);
    // Pivot in the quad, (0, 0) lower-left to (1, 1) upper-right.
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 pivot);
    Color color() const { return color_; }
    void setColor(Color c);
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }
    void setFlip(bool x, bool y);

    float alpha() const override { return color_.a; }
    void setAlpha(float a) override;

    // Local bounds in world units (for hit areas and layout).
    Rect localBounds() const;

    void draw(Painter& painter, const RenderView& view) override;
    std::optional<Rect> pixelBounds(const RenderView& view) const override;
    bool coversOpaquely(const RenderView& view, Rect pixels) const override;

private:
    PictureHandle picture_;
    Vec2 size_;
    Vec2 pivot_{0.5f, 0.5f};
    Color color_ = Color::white();
    bool flipX_ = false, flipY_ = false;
    mutable std::uint64_t opaqueChecked_ = 0; // serial and version of the picture last checked
    mutable bool opaque_ = false;
};

} // namespace zb
