#include "platform/render/image_ops.h"

#include <cmath>
#include <vector>

namespace zb {
namespace {

struct Premul {
    std::vector<float> v; // r, g, b, a premultiplied, 0..1
    int w = 0, h = 0;
    float* at(int x, int y) { return v.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4; }
    const float* at(int x, int y) const {
        return v.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
    }
};

Premul premultiply(const Picture& src, PixelRect r) {
    Premul p;
    p.w = r.width;
    p.h = r.height;
    p.v.resize(std::size_t(p.w) * std::size_t(p.h) * 4);
    for (int y = 0; y < p.h; ++y) {
        const std::uint8_t* row = src.row(std::clamp(r.y + y, 0, src.height - 1));
        for (int x = 0; x < p.w; ++x) {
            const std::uint8_t* s = row + std::clamp(r.x + x, 0, src.width - 1) * 4;
            float a = float(s[3]) / 255.0f;
            float* d = p.at(x, y);
            d[0] = float(s[0]) / 255.0f * a;
            d[1] = float(s[1]) / 255.0f * a;
            d[2] = float(s[2]) / 255.0f * a;
            d[3] = a;
        }
    }
    return p;
}

void store(Picture& out, int x, int y, const float* c) {
    std::uint8_t* d = out.row(y) + x * 4;
    float a = c[3];
    if (a <= 1e-5f) {
        d[0] = d[1] = d[2] = d[3] = 0;
        return;
    }
    d[0] = std::uint8_t(std::lround(std::clamp(c[0] / a, 0.0f, 1.0f) * 255));
    d[1] = std::uint8_t(std::lround(std::clamp(c[1] / a, 0.0f, 1.0f) * 255));
    d[2] = std::uint8_t(std::lround(std::clamp(c[2] / a, 0.0f, 1.0f) * 255));
    d[3] = std::uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
}

// One axis of an area resize: each output cell averages the input span it covers (or interpolates when
// enlarging).
Premul resizeAxis(const Premul& in, int outLen, bool horizontal) {
    int inLen = horizontal ? in.w : in.h;
    Premul out;
    out.w = horizontal ? outLen : in.w;
    out.h = horizontal ? in.h : outLen;
    out.v.assign(std::size_t(out.w) * std::size_t(out.h) * 4, 0.0f);
    int lines = horizontal ? in.h : in.w;
    float scale = float(inLen) / float(outLen);
    for (int o = 0; o < outLen; ++o) {
        float acc[4];
        for (int line = 0; line < lines; ++line) {
            acc[0] = acc[1] = acc[2] = acc[3] = 0;
            if (scale > 1) {
                float s0 = float(o) * scale, s1 = s0 + scale;
                for (int i = int(std::floor(s0)); i < int(std::ceil(s1)) && i < inLen; ++i) {
                    float wgt = std::min(s1, float(i + 1)) - std::max(s0, float(i));
                    if (wgt <= 0)
                        continue;
                    const float* s = horizontal ? in.at(i, line) : in.at(line, i);
                    for (int k = 0; k < 4; ++k)
                        acc[k] += s[k] * wgt;
                }
                for (float& a : acc)
                    a /= scale;
            } else {
                float c = (float(o) + 0.5f) * scale - 0.5f;
                int i0 = std::clamp(int(std::floor(c)), 0, inLen - 1), i1 = std::min(i0 + 1, inLen - 1);
                float t = std::clamp(c - float(i0), 0.0f, 1.0f);
                const float* a = horizontal ? in.at(i0, line) : in.at(line, i0);
                const float* b = horizontal ? in.at(i1, line) : in.at(line, i1);
                for (int k = 0; k < 4; ++k)
                    acc[k] = a[k] + (b[k] - a[k]) * t;
            }
            float* d = horizontal ? out.at(o, line) : out.at(line, o);
            for (int k = 0; k < 4; ++k)
                d[k] = acc[k];
        }
    }
    return out;
}

} // namespace

Picture downsampleHalf(const Picture& src) {
    int w = std::max(1, src.width / 2), h = std::max(1, src.height / 2);
    return resizeArea(src, {0, 0, src.width, src.height}, w, h);
}

Picture resizeArea(const Picture& src, PixelRect region, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (src.empty() || region.width <= 0 || region.height <= 0)
        return Picture(width, height);
    Premul p = premultiply(src, region);
    Premul h = resizeAxis(p, width, true);
    Premul v = resizeAxis(h, height, false);
    Picture out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            store(out, x, y, v.at(x, y));
    return out;
}

Picture rotateScaled(const Picture& src, PixelRect region, float width, float height, float angleDegrees,
                     bool flipX, bool flipY, int outWidth, int outHeight) {
    outWidth = std::max(outWidth, 1);
    outHeight = std::max(outHeight, 1);
    Picture out(outWidth, outHeight);
    if (src.empty() || width <= 0 || height <= 0 || region.width <= 0 || region.height <= 0)
        return out;
    // First shrink the source close to the drawn size (sampling a much bigger picture aliases).
    int sw = std::max(1, int(std::lround(width))), sh = std::max(1, int(std::lround(height)));
    Premul p = premultiply(resizeArea(src, region, sw, sh), {0, 0, sw, sh});
    float a = angleDegrees * kDegToRad;
    float cs = std::cos(a), sn = std::sin(a);
    float cx = float(outWidth) / 2, cy = float(outHeight) / 2;
    float kx = float(sw) / width, ky = float(sh) / height;
    for (int y = 0; y < outHeight; ++y)
        for (int x = 0; x < outWidth; ++x) {
            // Screen (y down) pixel centre, turned back by the angle, into the unturned box.
            float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            float ux = dx * cs + dy * sn, uy = -dx * sn + dy * cs;
            float bx = ux + width / 2, by = uy + height / 2;
            if (flipX)
                bx = width - bx;
            if (flipY)
                by = height - by;
            float fx = bx * kx - 0.5f, fy = by * ky - 0.5f;
            int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
            float tx = fx - float(x0), ty = fy - float(y0);
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    int sx = x0 + i, sy = y0 + j;
                    if (sx < 0 || sy < 0 || sx >= sw || sy >= sh)
                        continue; // outside: transparent, which anti-aliases the edges
                    float wgt = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
                    const float* s = p.at(sx, sy);
                    for (int k = 0; k < 4; ++k)
                        acc[k] += s[k] * wgt;
                }
            store(out, x, y, acc);
        }
    return out;
}

} // namespace zb
