#pragma once
// Immediate drawing for renderers and interface widgets.
//
// Drawing units are mapped to target pixels by the current transform; target pixels have their origin at
// the lower-left corner with y up (as screen points). World renderers get a painter whose transform maps
// world units to pixels; screen-space renderers get the identity (drawing units = pixels). Texture
// coordinates are normalised with (0, 0) at the picture's lower-left corner.
#include "platform/core/math.h"
#include "platform/render/affine.h"
#include "platform/render/picture.h"
#include "platform/render/render_device.h"
#include "platform/render/text_style.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zb {

struct Vertex {
    Vec2 position;
    Color color = Color::white();
    Vec2 uv;
};

// How an image is partly filled (turn rings, wipes).
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the corner the fan turns about).
// Radial180: 0 bottom, 1 left, 2 top, 3 right (the edge whose middle the fan turns about).
// Radial360: 0 bottom, 1 right, 2 top, 3 left (where the sweep starts; it turns about the centre).
struct FillSpec {
    FillMethod method = FillMethod::Radial360;
    int origin = 0;
    float amount = 1;      // 0..1
    bool clockwise = true; // radial fills
};

// Border widths in picture pixels for nine-slice drawing.
struct SliceBorders {
    float left = 0, bottom = 0, right = 0, top = 0;
};

class Painter {
public:
    explicit Painter(RenderDevice& device);

    RenderDevice& device() { return device_; }
    // Back to the identity transform, full opacity, alpha blending and no clip but `baseClip` (pixels, y up);
    // the RenderSystem calls it before each renderer.
    void resetState(std::optional<Rect> baseClip = std::nullopt);
    // Target size in pixels.
    Vec2 targetSize() const;
    bool drawsPixels() const { return device_.drawsPixels(); }

    // Transform from drawing units to target pixels (y up).
    const Affine2& transform() const { return transform_; }
    void setTransform(const Affine2& t) { transform_ = t; }
    // Applies `local` inside the current transform until the matching pop.
    void pushTransform(const Affine2& local);
    void popTransform();

    // Opacity multiplier for everything drawn until the matching pop (canvas groups); nests by product.
    void pushOpacity(float alpha);
    void popOpacity();
    float opacity() const { return opacity_; }

    // Clips to a rectangle in drawing units (its bounding box in pixels); nested clips intersect.
    void pushClip(Rect r);
    void popClip();
    // Clips to a rectangle already in target pixels (y up).
    void pushClipPixels(Rect pixels);

    void setBlendMode(BlendMode b) { blend_ = b; }
    BlendMode blendMode() const { return blend_; }

    // Shapes; edges are anti-aliased with a one-pixel feather.
    void fillRect(Rect r, Color c);
    void fillRoundedRect(Rect r, float radius, Color c);
    void fillCircle(Vec2 center, float radius, Color c);
    void fillEllipse(Vec2 center, Vec2 radii, Color c);
    // A soft disc: full colour in the middle fading to clear at the rim (shadows, glows).
    void fillSoftEllipse(Vec2 center, Vec2 radii, Color c, float softness = 0.5f);
    void strokeRect(Rect r, float width, Color c);
    void strokeCircle(Vec2 center, float radius, float width, Color c);
    // A thick polyline with round joints and (when not closed) round caps; colour runs from start to end.
    void strokePolyline(std::span<const Vec2> points, float width, Color start, Color end,
                        bool closed = false, bool roundCaps = true);
    void strokePolyline(std::span<const Vec2> points, float width, Color c, bool closed = false) {
        strokePolyline(points, width, c, c, closed);
    }
    // The same with a width and a colour per point.
    void strokePolylineVarying(std::span<const Vec2> points, std::span<const float> widths,
                               std::span<const Color> colors, bool closed, bool roundCaps);

    // Pictures. `uv` picks a part of the picture (normalised, y up); flips mirror the picture in its box.
    void drawPicture(const Picture& picture, Rect dst, Color tint = Color::white(), Rect uv = {0, 0, 1, 1},
                     bool flipX = false, bool flipY = false);
    // Nine-slice: corners keep their size (border pixels times borderScale), edges and middle stretch.
    void drawPictureSliced(const Picture& picture, Rect dst, SliceBorders borders,
                           Color tint = Color::white(), float borderScale = 1);
    // Part of a picture (or of a plain rectangle when `picture` is null) as a fill amount says.
    void drawPictureFilled(const Picture* picture, Rect dst, const FillSpec& fill,
                           Color tint = Color::white());
    // Raw triangles in drawing units; `texture` may be null for plain colours.
    void drawTriangles(const Picture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices);

    // Text inside a box in drawing units (see TextStyle); RTL and complex scripts are shaped per run.
    void drawText(std::string_view utf8, Rect box, const TextStyle& style);
    // Size of the text block in drawing units; maxWidth > 0 wraps when style.wrap is set.
    Vec2 measureText(std::string_view utf8, const TextStyle& style, float maxWidth = 0) const;

    // Pixels of a rect after the transform (bounding box, y up) and whether it is visible at all.
    Rect toPixels(Rect r) const;
    bool visible(Rect pixels) const;

private:
    struct Clip {
        Rect pixels;
    };
    DeviceVertex pixelVertex(Vec2 pixel, Color c, Vec2 uv = {}) const;
    void flush(const Picture* texture);
    // Convex polygon in pixels (either winding), with a one-pixel anti-aliased rim when `feather`.
    void fillConvexPixels(std::span<const Vec2> outline, Color c, bool feather);
    void drawPictureQuad(const Picture& picture, const Vec2 corners[4], Rect uv, Color tint);
    void applyClip();
    float pixelScale() const;

    RenderDevice& device_;
    Affine2 transform_;
    std::vector<Affine2> transformStack_;
    float opacity_ = 1;
    std::vector<float> opacityStack_;
    std::vector<Clip> clipStack_;
    bool clipKnown_ = false;
    std::optional<PixelRect> appliedClip_;
    BlendMode blend_ = BlendMode::Alpha;
    std::vector<DeviceVertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> outline_;
};

} // namespace zb
