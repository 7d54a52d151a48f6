#pragma once
// A picture in memory: RGBA8 pixels, straight (not premultiplied) alpha, rows from the top row down.
// Each picture has its own serial number (a copy gets a new one) and a version that grows when its pixels
// are changed through markModified(); the renderer keys its textures on both, so a picture can be reused
// for changing content (ball faces, generated art) without stale textures.
#include "platform/core/math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zb {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes: r, g, b, a

    Picture();
    Picture(int width, int height, Color fill = Color::clear());
    Picture(int width, int height, std::vector<std::uint8_t> rgba);
    Picture(const Picture& other);
    Picture(Picture&& other) noexcept;
    Picture& operator=(const Picture& other);
    Picture& operator=(Picture&& other) noexcept;
    ~Picture() = default;

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* row(int y) { return pixels.data() + std::size_t(y) * std::size_t(width) * 4; }
    const std::uint8_t* row(int y) const { return pixels.data() + std::size_t(y) * std::size_t(width) * 4; }
    // (x, y) from the top-left pixel; outside the picture reads clear and writes nothing.
    Color at(int x, int y) const;
    void set(int x, int y, Color c);
    // Bilinear sample at normalised (u, v), v = 0 at the bottom row (the engine's y-up convention).
    Color sample(float u, float v) const;
    void fill(Color c);
    // Source-over blend of `c` onto the pixel (for generators drawing shapes).
    void blend(int x, int y, Color c);
    // True when every pixel has alpha 255 (cheaper to draw).
    bool isOpaque() const;

    std::uint64_t serial() const { return serial_; }
    std::uint64_t version() const { return version_; }
    // Call after changing `pixels` of a picture that may already have been drawn.
    void markModified() { ++version_; }

private:
    std::uint64_t serial_;
    std::uint64_t version_ = 0;
};

// Shared, immutable picture as handed out by Resources; empty when the picture is missing.
using PictureHandle = std::shared_ptr<const Picture>;

} // namespace zb
