/*
 * Paints a blurred disc or rounded box into a picture of its own and draws that picture at the
 * object's position plus an offset. draw() works out the pixel size, rebuilds the picture when
 * size, colour, shape or blur no longer match the cached values, then places it. The setters call
 * markChanged() just on a real change. pixelBounds() repeats the size and blur arithmetic of
 * draw(), so the two must be altered together.
 */
#include "platform/render/shadow_renderer.h"

#include "platform/core/object.h"

#include <cmath>

namespace zb {
namespace {

// Eases from 0 to 1 with a flat slope at both ends, so the penumbra shows no visible line where it
// starts or stops. Input outside 0..1 is clamped.
float smoothFall(float t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}

// Signed distance from p to a rounded box of half-size `half` and corner radius `r` (negative inside).
float roundedBoxDistance(Vec2 p, Vec2 half, float r) {
    // The box is symmetric, so the point is folded into one quadrant and measured from the box
    // shrunk by r. With half (10, 6), r 1 and p (12, 0), q is (3, -5) and the result is 3 + 0 - 1
    // = 2, the true gap.
    Vec2 q{std::abs(p.x) - half.x + r, std::abs(p.y) - half.y + r};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

} // namespace

ShadowRenderer::ShadowRenderer() {
    setSortingOrder(-1);
}

// The cached picture and its keys are left out on purpose: draw() overwrites *image_ in place, so
// a shared picture would change under the other renderer. The copy builds its own on its first
// draw.
ShadowRenderer::ShadowRenderer(const ShadowRenderer& other)
    : Renderer(other), AlphaTarget(other), shape_(other.shape_), size_(other.size_), offset_(other.offset_),
      softness_(other.softness_), color_(other.color_), followRotation_(other.followRotation_) {}

void ShadowRenderer::setShape(ShadowShape s) {
    if (s != shape_) {
        shape_ = s;
        markChanged();
    }
}

void ShadowRenderer::setSize(Vec2 size) {
    if (!(size == size_)) {
        size_ = size;
        markChanged();
    }
}

void ShadowRenderer::setOffset(Vec2 offset) {
    if (!(offset == offset_)) {
        offset_ = offset;
        markChanged();
    }
}

void ShadowRenderer::setSoftness(float softness) {
    // Clamped before the comparison, so repeating an out-of-range value does not count as a
    // change.
    softness = clamp01(softness);
    if (softness != softness_) {
        softness_ = softness;
        markChanged();
    }
}

void ShadowRenderer::setColor(Color c) {
    if (!(c == color_)) {
        color_ = c;
        markChanged();
    }
}

void ShadowRenderer::setFollowRotation(bool follow) {
    if (follow != followRotation_) {
        followRotation_ = follow;
        markChanged();
    }
}

void ShadowRenderer::setAlpha(float a) {
    setColor(color_.withAlpha(a));
}

// Gives a square around the shadow's centre whose half side is half the blurred diagonal plus 3
// pixels. The default size 0.28 and softness 0.35 at 100 pixels per unit give about 26.7 + 3 =
// 29.7.
std::optional<Rect> ShadowRenderer::pixelBounds(const RenderView& view) const {
    const Object& o = object();
    Vec3 s = o.lossyScale();
    Vec2 size{size_.x * std::abs(s.x), size_.y * std::abs(s.y)};
    float blur = softness_ * std::min(size.x, size.y);
    // Turning can reach the diagonal.
    float r = (size + Vec2{blur, blur}).length() * 0.5f * view.pixelsPerUnit + 3;
    Vec2 c = view.toPixels(o.position()) + offset_ * view.pixelsPerUnit;
    return Rect{c.x - r, c.y - r, 2 * r, 2 * r};
}

void ShadowRenderer::draw(Painter& painter, const RenderView& view) {
    if (color_.a <= 0 || size_.x <= 0 || size_.y <= 0)
        return;
    const Object& o = object();
    Vec3 s = o.lossyScale();
    Vec2 size{size_.x * std::abs(s.x), size_.y * std::abs(s.y)};
    float blur = softness_ * std::min(size.x, size.y);
    // The blur spreads half inside and half outside the caster's outline, as a penumbra does.
    Vec2 grown = size + Vec2{blur, blur};
    float ppu = view.pixelsPerUnit;
    int w = std::max(1, int(std::ceil(grown.x * ppu))), h = std::max(1, int(std::ceil(grown.y * ppu)));
    if (w > 4096 || h > 4096)
        return;
    // One picture per size and colour, drawn at one pixel per pixel; cheaper than a scaled, tinted blit.
    if (!image_ || w != image_->width || h != image_->height || !(imageColor_ == color_) ||
        imageShape_ != shape_ || std::abs(imageBlur_ - blur * ppu) > 0.25f) {
        if (!image_)
            image_ = std::make_shared<Picture>();
        *image_ = Picture(w, h);
        // At least one pixel of blur keeps the division below defined and still smooths a hard
        // edge.
        float blurPx = std::max(blur * ppu, 1.0f);
        Vec2 half{size.x * ppu / 2, size.y * ppu / 2};
        float corner = shape_ == ShadowShape::Box ? std::min(half.x, half.y) * 0.16f : 0;
        std::uint8_t r = std::uint8_t(clamp01(color_.r) * 255), g = std::uint8_t(clamp01(color_.g) * 255),
                     b = std::uint8_t(clamp01(color_.b) * 255);
        for (int y = 0; y < h; ++y) {
            std::uint8_t* row = image_->row(y);
            for (int x = 0; x < w; ++x) {
                Vec2 p{float(x) + 0.5f - float(w) / 2, float(y) + 0.5f - float(h) / 2};
                // The ellipse's relative radius is scaled by the smaller half side; this is an
                // exact pixel distance for a circle and an approximation for other ellipses.
                float d = shape_ == ShadowShape::Disc
                              ? std::sqrt(p.x * p.x / (half.x * half.x) + p.y * p.y / (half.y * half.y)) *
                                        std::min(half.x, half.y) -
                                    std::min(half.x, half.y)
                              : roundedBoxDistance(p, half, corner);
                // With blurPx 10, full alpha holds up to 5 pixels inside the outline, half alpha
                // lies on it, and zero is reached 5 pixels outside.
                float a = color_.a * (1 - smoothFall((d + blurPx / 2) / blurPx));
                std::uint8_t* px = row + x * 4;
                px[0] = r;
                px[1] = g;
                px[2] = b;
                px[3] = std::uint8_t(std::lround(clamp01(a) * 255));
            }
        }
        image_->markModified();
        imageColor_ = color_;
        imageShape_ = shape_;
        // Stores the blur without the one-pixel minimum, because the rebuild test compares against
        // this same raw value.
        imageBlur_ = blur * ppu;
    }
    Vec2 centre = view.toPixels(o.position()) + offset_ * ppu;
    Affine2 t = Affine2::translation(centre);
    // Just the rotation is taken over: the picture already has its final pixel size, so scale here
    // would apply twice.
    if (followRotation_)
        t = t * Affine2::rotation(view.planeToPixels(o).rotationDegrees());
    painter.setTransform(t);
    painter.drawPicture(*image_, {-float(w) / 2, -float(h) / 2, float(w), float(h)});
}

} // namespace zb
