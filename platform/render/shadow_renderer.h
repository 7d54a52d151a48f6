#pragma once
// A soft drop shadow under a ball or a card: a blurred disc or rounded box, offset from the object in world
// units (the light comes from the upper left, so shadows fall down and right by default). Shadows do not turn
// with the object; they follow its position and scale.
#include "platform/core/tween.h"
#include "platform/render/picture.h"
#include "platform/render/renderer.h"

#include <memory>

namespace zb {

enum class ShadowShape { Disc, Box };

class ShadowRenderer : public Renderer, public AlphaTarget {
public:
    ShadowRenderer();
    ShadowRenderer(const ShadowRenderer& other);

    ShadowShape shape() const { return shape_; }
    void setShape(ShadowShape s);
    // Size of the shape casting the shadow, world units (a ball's diameter, a card's width and height).
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    // Blur width as a part of the smaller side (0: hard edge).
    float softness() const { return softness_; }
    void setSoftness(float softness);
    Color color() const { return color_; }
    void setColor(Color c);
    // Follows the object's rotation about the camera axis (cards); balls leave it off.
    bool followRotation() const { return followRotation_; }
    void setFollowRotation(bool follow);

    float alpha() const override { return color_.a; }
    void setAlpha(float a) override;

    void draw(Painter& painter, const RenderView& view) override;
    std::optional<Rect> pixelBounds(const RenderView& view) const override;

private:
    ShadowShape shape_ = ShadowShape::Disc;
    Vec2 size_{0.28f, 0.28f};
    Vec2 offset_{0.03f, -0.04f};
    float softness_ = 0.35f;
    Color color_ = Color(0, 0, 0, 0.45f);
    bool followRotation_ = false;
    std::shared_ptr<Picture> image_; // the shadow at its pixel size, redrawn when that changes
    Color imageColor_;
    ShadowShape imageShape_ = ShadowShape::Disc;
    float imageBlur_ = 0;
};

} // namespace zb
