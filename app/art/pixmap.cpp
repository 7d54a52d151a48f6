/*
 * Combines, blurs and moves coverage masks, and converts premultiplied canvases to and from
 * straight-alpha bytes. Mask operations work in place, except blurred and shifted, which return a
 * new mask. Canvas colours stay multiplied by alpha while pictures are layered; color and toRgba8
 * divide it out again, and fromRgba8 multiplies it back in.
 */
#include "app/art/pixmap.h"

#include <algorithm>
#include <cmath>

namespace zb::art {

// Pixels are paired by position in the buffer, not by x and y, so both masks need the same width
// to line up. Pixels beyond the other mask stay as they are here, but become 0 in intersect.
Mask& Mask::unite(const Mask& other) {
    for (std::size_t i = 0; i < v_.size() && i < other.v_.size(); ++i)
        v_[i] = std::max(v_[i], other.v_[i]);
    return *this;
}

Mask& Mask::intersect(const Mask& other) {
    for (std::size_t i = 0; i < v_.size(); ++i)
        v_[i] *= i < other.v_.size() ? other.v_[i] : 0.0f;
    return *this;
}

// Scales by what the other mask leaves free: 0.8 with 0.5 taken away gives 0.4, never a negative
// value for coverage in 0..1.
Mask& Mask::subtract(const Mask& other) {
    for (std::size_t i = 0; i < v_.size() && i < other.v_.size(); ++i)
        v_[i] *= 1 - other.v_[i];
    return *this;
}

Mask& Mask::scaleBy(float factor) {
    for (float& v : v_)
        v = std::clamp(v * factor, 0.0f, 1.0f);
    return *this;
}

namespace {

// One box pass along a line of `n` values spaced `stride` apart, with a running sum.
void boxLine(const float* in, float* out, int n, int stride, int r) {
    float sum = 0;
    float inv = 1.0f / float(2 * r + 1);
    auto get = [&](int i) { return (i < 0 || i >= n) ? 0.0f : in[std::size_t(i) * stride]; };
    for (int i = -r; i <= r; ++i)
        sum += get(i);
    // The sum covers i - r to i + r and slides by one step, so the cost does not depend on r.
    // Values outside the line count as 0, which fades the blur at the borders. in and out must be
    // different buffers, because values already passed are read again when they leave the window.
    for (int i = 0; i < n; ++i) {
        out[std::size_t(i) * stride] = sum * inv;
        sum += get(i + r + 1) - get(i - r);
    }
}

} // namespace

Mask Mask::blurred(float radius) const {
    // Three box passes of width w approximate a Gaussian with sigma^2 = (w^2 - 1) / 4.
    int r = std::max(1, int(std::lround(radius / 3.0f * 1.7f)));
    Mask a = *this;
    Mask b(w_, h_);
    // Rows go from a to b and columns from b back to a, so each pass ends with its result in a.
    // Radius 6 gives r = 3, a window of 7; r is at least 1, so even radius 0 softens a little.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h_; ++y)
            boxLine(&a.v_[std::size_t(y) * w_], &b.v_[std::size_t(y) * w_], w_, 1, r);
        for (int x = 0; x < w_; ++x)
            boxLine(&b.v_[x], &a.v_[x], h_, w_, r);
    }
    return a;
}

Mask Mask::shifted(int dx, int dy) const {
    Mask out(w_, h_);
    for (int y = 0; y < h_; ++y) {
        int sy = y - dy;
        if (sy < 0 || sy >= h_)
            continue;
        for (int x = 0; x < w_; ++x) {
            int sx = x - dx;
            if (sx >= 0 && sx < w_)
                out.at(x, y) = at(sx, sy);
        }
    }
    return out;
}

Color Pixmap::color(int x, int y) const {
    Premul p = at(x, y);
    // Avoids dividing by an alpha of practically zero.
    if (p.a <= 1e-6f)
        return Color::clear();
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

void Pixmap::composite(const Pixmap& src, int dx, int dy, float opacity) {
    for (int y = 0; y < src.height(); ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= h_)
            continue;
        for (int x = 0; x < src.width(); ++x) {
            int tx = x + dx;
            if (tx >= 0 && tx < w_)
                blend(tx, ty, src.at(x, y), opacity);
        }
    }
}

std::vector<std::uint8_t> Pixmap::toRgba8() const {
    // A 4x4 ordered dither keeps the soft gradients of felt and wood free of bands.
    static constexpr float kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<std::uint8_t> out(p_.size() * 4);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            Premul p = at(x, y);
            std::size_t i = (std::size_t(y) * w_ + x) * 4;
            float a = std::clamp(p.a, 0.0f, 1.0f);
            // Alpha this small would round to 0 anyway, and skipping it keeps the division by a
            // below well defined.
            if (a <= 0.5f / 255) {
                out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
                continue;
            }
            // Offsets run from -0.469 to +0.469, just under half a step. A level of exactly 100
            // therefore stays 100 everywhere, while 100.25 becomes 101 in 4 of every 16 pixels.
            // Alpha is not dithered.
            float d = (kBayer[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f;
            auto q = [&](float v) {
                return std::uint8_t(
                    std::clamp(std::floor(std::clamp(v / a, 0.0f, 1.0f) * 255 + 0.5f + d), 0.0f, 255.0f));
            };
            out[i] = q(p.r);
            out[i + 1] = q(p.g);
            out[i + 2] = q(p.b);
            out[i + 3] = std::uint8_t(std::lround(a * 255));
        }
    }
    return out;
}

// Reads width * height * 4 bytes, which the caller must provide. Colour under zero alpha is lost.
Pixmap Pixmap::fromRgba8(int width, int height, const std::uint8_t* rgba) {
    Pixmap out(width, height);
    for (std::size_t i = 0; i < out.p_.size(); ++i) {
        float a = rgba[i * 4 + 3] / 255.0f;
        out.p_[i] = {rgba[i * 4] / 255.0f * a, rgba[i * 4 + 1] / 255.0f * a, rgba[i * 4 + 2] / 255.0f * a, a};
    }
    return out;
}

} // namespace zb::art
