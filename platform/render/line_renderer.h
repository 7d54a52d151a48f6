#pragma once
// A thick line through points, with round joints and caps, anti-aliased edges, and a colour and width
// running from the start to the end. Points are in world space, or in the object's local space (moving,
// turning and scaling with it) when useWorldSpace is false.
#include "platform/core/tween.h"
#include "platform/render/line_points.h"
#include "platform/render/renderer.h"

#include <vector>

namespace zb {

class LineRenderer : public Renderer, public AlphaTarget, public LinePoints {
public:
    bool roundCaps() const { return roundCaps_; }
    void setRoundCaps(bool round);

    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void setWidth(float width) { setWidth(width, width); }
    void setWidth(float start, float end);
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void setColor(Color c) { setColors(c, c); }
    void setColors(Color start, Color end);

    float alpha() const override { return startColor_.a; }
    void setAlpha(float a) override;

    void draw(Painter& painter, const RenderView& view) override;
    std::optional<Rect> pixelBounds(const RenderView& view) const override;

protected:
    void pointsChanged() override { markChanged(); }

private:
    bool roundCaps_ = true;
    float startWidth_ = 0.05f, endWidth_ = 0.05f;
    Color startColor_ = Color::white(), endColor_ = Color::white();
    std::vector<Vec2> scratch_;
};

} // namespace zb
