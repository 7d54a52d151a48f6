#pragma once
// The drawing back end under a Painter: the SDL renderer, an offscreen software surface, or nothing.
// Coordinates here are target pixels with the origin at the top-left (the Painter converts).
#include "platform/core/math.h"
#include "platform/render/picture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zb {

enum class BlendMode { Alpha, Additive, Opaque };

struct DeviceVertex {
    float x = 0, y = 0; // pixels, top-left origin
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0; // texture coordinates, (0, 0) at the top-left of the picture
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0; // top-left origin
    bool operator==(const PixelRect&) const = default;
};

struct ImageDraw {
    const Picture* picture = nullptr;
    PixelRect source;                          // in picture pixels
    float x = 0, y = 0, width = 0, height = 0; // destination, top-left origin
    float angleDegrees = 0;                    // clockwise on screen, about the destination centre
    bool flipX = false, flipY = false;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    BlendMode blend = BlendMode::Alpha;
};

struct DrawStats {
    int rectCalls = 0;
    int geometryCalls = 0;
    int imageCalls = 0;
    int textCalls = 0;
    int vertices = 0;
    int textureUploads = 0;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // False for the headless device: painters then skip building geometry and rasterising text.
    virtual bool drawsPixels() const = 0;
    virtual void clear(Color c) = 0;
    virtual void setClip(std::optional<PixelRect> clip) = 0;
    virtual void drawGeometry(const Picture* texture, BlendMode blend, std::span<const DeviceVertex> vertices,
                              std::span<const int> indices) = 0;
    virtual void drawImage(const ImageDraw& draw) = 0;
    // An axis-aligned plain rectangle (top-left origin).
    virtual void fillRect(float x, float y, float w, float h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                          std::uint8_t a, BlendMode blend) = 0;
    // Told about every text drawn (the recording device keeps them for tests); `box` is top-left origin.
    virtual void textDrawn(std::string_view /*text*/, float /*x*/, float /*y*/, float /*w*/, float /*h*/) {}
    DrawStats& stats() { return stats_; }
    // True (once) when a draw since the last call took a quicker, rougher path because its picture's size
    // or angle is changing; the RenderSystem draws that renderer again next frame for the finished look.
    bool takeApproximated() {
        bool a = approximated_;
        approximated_ = false;
        return a;
    }

protected:
    DrawStats stats_;
    bool approximated_ = false;
};

} // namespace zb
