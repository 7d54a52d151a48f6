#pragma once
// The RenderDevice over an SDL renderer (window or software surface). Internal to platform/render.
//
// Pictures become textures lazily and are kept while in use. A picture drawn at the same size (and angle)
// two frames running gets a copy resampled to exactly that size, so static cards and the table cloth are
// drawn 1:1, sharp and fast; sizes that change every frame (animations) use SDL's own scaling instead.
#include "platform/render/render_device.h"

#include <functional>
#include <memory>

struct SDL_Renderer;
struct SDL_Surface;

namespace zb {

class SdlDevice : public RenderDevice {
public:
    // `softwareSurface` gives the software renderer's frame, for drawing shapes straight into it; leave it
    // empty for accelerated renderers.
    explicit SdlDevice(SDL_Renderer* renderer, std::function<SDL_Surface*()> softwareSurface = {});
    ~SdlDevice() override;

    void beginFrame();
    void endFrame();
    // Lets go of the copies of pictures the last frame did not draw (after a new scene's first frame).
    void releaseUndrawn();
    std::size_t textureCount() const;

    int width() const override;
    int height() const override;
    bool drawsPixels() const override { return true; }
    void clear(Color c) override;
    void setClip(std::optional<PixelRect> clip) override;
    void drawGeometry(const Picture* texture, BlendMode blend, std::span<const DeviceVertex> vertices,
                      std::span<const int> indices) override;
    void drawImage(const ImageDraw& draw) override;
    void fillRect(float x, float y, float w, float h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                  std::uint8_t a, BlendMode blend) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zb
