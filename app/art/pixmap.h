#pragma once
// Pixel buffers of the art generator: a premultiplied float RGBA canvas and a float coverage mask.
// Rows run top to bottom, so (0, 0) is the top-left pixel and y grows downwards.
#include "platform/core/math.h"

#include <cstdint>
#include <vector>

namespace zb::art {

// One premultiplied pixel.
struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
    static Premul from(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }
};

// Coverage values 0..1, one per pixel.
class Mask {
public:
    Mask() = default;
    Mask(int width, int height, float value = 0)
        : w_(width), h_(height), v_(std::size_t(width) * height, value) {}
    int width() const { return w_; }
    int height() const { return h_; }
    float at(int x, int y) const { return v_[std::size_t(y) * w_ + x]; }
    float& at(int x, int y) { return v_[std::size_t(y) * w_ + x]; }
    std::vector<float>& values() { return v_; }
    const std::vector<float>& values() const { return v_; }

    // Boolean operations on coverage: union keeps the larger, intersection multiplies, subtraction
    // takes the other shape's coverage away.
    Mask& unite(const Mask& other);
    Mask& intersect(const Mask& other);
    Mask& subtract(const Mask& other);
    Mask& scaleBy(float factor);
    // Separable box blur run three times, close to a Gaussian of the given radius.
    Mask blurred(float radius) const;
    // The same mask moved by whole pixels; uncovered pixels become empty.
    Mask shifted(int dx, int dy) const;

private:
    int w_ = 0, h_ = 0;
    std::vector<float> v_;
};

class Pixmap {
public:
    Pixmap() = default;
    Pixmap(int width, int height) : w_(width), h_(height), p_(std::size_t(width) * height) {}
    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return p_.empty(); }
    Premul at(int x, int y) const { return p_[std::size_t(y) * w_ + x]; }
    Premul& at(int x, int y) { return p_[std::size_t(y) * w_ + x]; }
    // Straight-alpha colour of one pixel.
    Color color(int x, int y) const;

    // Source-over of one premultiplied colour with an extra coverage factor.
    void blend(int x, int y, Premul c, float coverage) {
        Premul& d = at(x, y);
        float k = coverage;
        float inv = 1 - c.a * k;
        d.r = c.r * k + d.r * inv;
        d.g = c.g * k + d.g * inv;
        d.b = c.b * k + d.b * inv;
        d.a = c.a * k + d.a * inv;
    }
    // Source-over of another pixmap with its top-left corner at (dx, dy).
    void composite(const Pixmap& src, int dx, int dy, float opacity = 1);

    // Straight-alpha 8-bit RGBA bytes, the form pictures are uploaded and saved in.
    std::vector<std::uint8_t> toRgba8() const;
    static Pixmap fromRgba8(int width, int height, const std::uint8_t* rgba);

private:
    int w_ = 0, h_ = 0;
    std::vector<Premul> p_;
};

} // namespace zb::art
