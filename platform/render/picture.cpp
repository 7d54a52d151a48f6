/*
 * Stores and edits RGBA8 pixels in memory and manages the identity that lets a renderer cache
 * them. Constructors and moves keep serial and version in step with the pixel buffer, while pixel
 * edits leave the version alone, so a caller changing an already drawn picture must call
 * markModified() afterwards. Reads and blends go through at() and set(), which do the bounds
 * checks and byte conversion.
 */
#include "platform/render/picture.h"

#include <atomic>
#include <cmath>

namespace zb {
namespace {

// Relaxed ordering is enough because only the uniqueness of the number matters, not its order
// against other memory.
std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> serial{1};
    return serial.fetch_add(1, std::memory_order_relaxed);
}

// Clamping first keeps out-of-range channels from wrapping; 0.5 gives 127.5, which rounds to 128.
std::uint8_t toByte(float v) {
    return std::uint8_t(std::lround(clamp01(v) * 255.0f));
}

} // namespace

Picture::Picture() : serial_(nextSerial()) {}

Picture::Picture(int w, int h, Color fillColor)
    : width(std::max(w, 0)), height(std::max(h, 0)), pixels(std::size_t(width) * std::size_t(height) * 4),
      serial_(nextSerial()) {
    fill(fillColor);
}

Picture::Picture(int w, int h, std::vector<std::uint8_t> rgba)
    : width(std::max(w, 0)), height(std::max(h, 0)), pixels(std::move(rgba)), serial_(nextSerial()) {
    // Forces the buffer to match the size: missing bytes become zero, surplus ones are dropped.
    pixels.resize(std::size_t(width) * std::size_t(height) * 4);
}

Picture::Picture(const Picture& other)
    : width(other.width), height(other.height), pixels(other.pixels), serial_(nextSerial()) {}

Picture::Picture(Picture&& other) noexcept
    : width(other.width), height(other.height), pixels(std::move(other.pixels)), serial_(other.serial_),
      version_(other.version_) {
    // The moved-from picture is a different, empty picture now.
    other.width = other.height = 0;
    other.pixels.clear();
    other.serial_ = nextSerial();
    other.version_ = 0;
}

// The target keeps its own serial, so the version must grow for textures keyed on it to be
// refreshed.
Picture& Picture::operator=(const Picture& other) {
    if (this != &other) {
        width = other.width;
        height = other.height;
        pixels = other.pixels;
        ++version_;
    }
    return *this;
}

Picture& Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        width = other.width;
        height = other.height;
        pixels = std::move(other.pixels);
        // Identity travels with the pixels, so a texture already made for the source still
        // matches.
        serial_ = other.serial_;
        version_ = other.version_;
        other.width = other.height = 0;
        other.pixels.clear();
        other.serial_ = nextSerial();
        other.version_ = 0;
    }
    return *this;
}

Color Picture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return Color::clear();
    const std::uint8_t* p = row(y) + std::size_t(x) * 4;
    return Color::rgba8(p[0], p[1], p[2], p[3]);
}

void Picture::set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    std::uint8_t* p = row(y) + std::size_t(x) * 4;
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

Color Picture::sample(float u, float v) const {
    if (empty())
        return Color::clear();
    // Pixel centres sit at half-integers; v runs up from the bottom row.
    float fx = u * float(width) - 0.5f;
    // v = 1 on any height gives -0.5, so both rows clamp to row 0, the top one.
    float fy = (1.0f - v) * float(height) - 0.5f;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    auto clampedAt = [&](int x, int y) {
        return at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
    };
    // Interpolate premultiplied so transparent neighbours do not darken edges.
    auto pre = [](Color c) { return Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a); };
    Color top = lerp(pre(clampedAt(x0, y0)), pre(clampedAt(x0 + 1, y0)), tx);
    Color bottom = lerp(pre(clampedAt(x0, y0 + 1)), pre(clampedAt(x0 + 1, y0 + 1)), tx);
    Color c = lerp(top, bottom, ty);
    if (c.a <= 1e-6f)
        return Color::clear();
    // Undoes the premultiplication; the check above avoids dividing by nearly zero alpha.
    return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

void Picture::fill(Color c) {
    std::uint8_t px[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        for (int k = 0; k < 4; ++k)
            pixels[i + std::size_t(k)] = px[k];
}

void Picture::blend(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height || c.a <= 0)
        return;
    Color d = at(x, y);
    float a = c.a + d.a * (1 - c.a);
    if (a <= 1e-6f) {
        set(x, y, Color::clear());
        return;
    }
    // Weights each colour by its share of the final alpha: 0.5 over 0.5 gives a = 0.75, so the
    // source counts 2/3 and the old pixel 1/3.
    auto mix = [&](float s, float dd) { return (s * c.a + dd * d.a * (1 - c.a)) / a; };
    set(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), a});
}

bool Picture::isOpaque() const {
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        if (pixels[i] != 255)
            return false;
    // An empty buffer passes the loop untouched but must not count as opaque.
    return !pixels.empty();
}

} // namespace zb
