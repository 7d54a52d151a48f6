#pragma once
// A lit ball whose face turns with the object's 3D rotation, so rolling balls look like they roll.
//
// The face is either drawn from parts (a body colour, a colour band round the equator, and two number
// discs on the band carrying a label picture), or taken from a picture mapped over the whole ball
// (equirectangular: longitude -180..180 degrees across the width, latitude +90 at the top row to -90 at the
// bottom row; longitude 0, latitude 0 is the point facing the camera when the ball is unrotated, latitude +90
// is the ball's local +y axis). The light stays fixed to the camera. The ball image is rendered only when the
// ball's rotation, size or face changed.
#include "platform/core/tween.h"
#include "platform/render/picture.h"
#include "platform/render/renderer.h"

#include <memory>

namespace zb {

struct BallFace {
    Color body = Color::rgba8(246, 242, 230);
    Color band = Color::rgba8(200, 30, 40);
    float bandHalfHeight = 0.42f; // sin of the band's half-height latitude (0: no band, 1: all band)
    Color disc = Color::rgba8(255, 255, 255);
    float discRadius = 0.42f; // angular radius of each number disc, radians
    PictureHandle label;      // drawn inside both discs (the ball's number)
    PictureHandle picture;    // when set, replaces all of the above
};

// Renders the ball's image (straight alpha, anti-aliased rim) into `out`, `size` pixels square.
// `rotation` maps ball-local directions to camera space (x right, y up, z away from the viewer).
void renderBallImage(Picture& out, int size, const BallFace& face, Quat rotation);
// The same with the ball's centre and radius in image pixels (sub-pixel placement).
void renderBallImageAt(Picture& out, int size, const BallFace& face, Quat rotation, Vec2 centre,
                       float radius);

class BallRenderer : public Renderer, public AlphaTarget {
public:
    BallRenderer() = default;
    BallRenderer(const BallRenderer& other);

    float radius() const { return radius_; }
    void setRadius(float worldRadius);
    const BallFace& face() const { return face_; }
    void setFace(BallFace face);
    Color tint() const { return tint_; }
    void setTint(Color c);

    float alpha() const override { return tint_.a; }
    void setAlpha(float a) override;

    void draw(Painter& painter, const RenderView& view) override;
    std::optional<Rect> pixelBounds(const RenderView& view) const override;
    // Times the ball image was rendered (tests check that resting balls are not re-rendered).
    int imageRenders() const { return imageRenders_; }

private:
    float radius_ = 0.14f;
    BallFace face_;
    Color tint_ = Color::white();
    std::shared_ptr<Picture> image_;
    Quat imageRotation_{0, 0, 0, 0};
    int imageSize_ = 0;
    Vec2 imageOffset_;
    float imageRadius_ = 0;
    std::uint64_t imageFaceStamp_ = ~0ull;
    std::uint64_t faceStamp_ = 0;
    int imageRenders_ = 0;
};

} // namespace zb
