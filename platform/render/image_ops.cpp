#include "platform/render/image_ops.h"

#include <algorithm>
#include <cmath>
#include <deque>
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

// Row `y` of the region, its pixels premultiplied into `out` (4 floats a pixel; edges repeat).
void premultiplyRow(const Picture& src, PixelRect r, int y, float* out) {
    const std::uint8_t* row = src.row(std::clamp(r.y + y, 0, src.height - 1));
    for (int x = 0; x < r.width; ++x) {
        const std::uint8_t* s = row + std::clamp(r.x + x, 0, src.width - 1) * 4;
        float a = float(s[3]) / 255.0f;
        float* d = out + std::size_t(x) * 4;
        d[0] = float(s[0]) / 255.0f * a;
        d[1] = float(s[1]) / 255.0f * a;
        d[2] = float(s[2]) / 255.0f * a;
        d[3] = a;
    }
}

Premul premultiply(const Picture& src, PixelRect r) {
    Premul p;
    p.w = r.width;
    p.h = r.height;
    p.v.resize(std::size_t(p.w) * std::size_t(p.h) * 4);
    for (int y = 0; y < p.h; ++y)
        premultiplyRow(src, r, y, p.at(0, y));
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

// The first input cell that output cell `o` reads.
int firstInput(int o, int inLen, float scale) {
    if (scale > 1)
        return int(std::floor(float(o) * scale));
    return std::clamp(int(std::floor((float(o) + 0.5f) * scale - 0.5f)), 0, inLen - 1);
}

// Output cell `o` of a line of `inLen` cells resized by `scale` (input cells per output cell): the area
// average of the input span it covers when shrinking, a blend of its two nearest inputs when enlarging.
// `in(i)` gives input cell i as `n` floats; the cell goes to `out`.
template <class In> void resampleCell(int o, int inLen, float scale, std::size_t n, In in, float* out) {
    if (scale > 1) {
        std::fill(out, out + n, 0.0f);
        float s0 = float(o) * scale, s1 = s0 + scale;
        for (int i = int(std::floor(s0)); i < int(std::ceil(s1)) && i < inLen; ++i) {
            float wgt = std::min(s1, float(i + 1)) - std::max(s0, float(i));
            if (wgt <= 0)
                continue;
            const float* c = in(i);
            for (std::size_t k = 0; k < n; ++k)
                out[k] += c[k] * wgt;
        }
        for (std::size_t k = 0; k < n; ++k)
            out[k] /= scale;
    } else {
        float c = (float(o) + 0.5f) * scale - 0.5f;
        int i0 = firstInput(o, inLen, scale), i1 = std::min(i0 + 1, inLen - 1);
        float t = std::clamp(c - float(i0), 0.0f, 1.0f);
        const float* a = in(i0);
        const float* b = in(i1);
        for (std::size_t k = 0; k < n; ++k)
            out[k] = a[k] + (b[k] - a[k]) * t;
    }
}

// One line of an area resize: `in` holds `inLen` cells of 4 floats, `out` gets `outLen`.
void resizeLine(const float* in, int inLen, float* out, int outLen) {
    float scale = float(inLen) / float(outLen);
    for (int o = 0; o < outLen; ++o)
        resampleCell(
            o, inLen, scale, 4, [&](int i) { return in + std::size_t(i) * 4; }, out + std::size_t(o) * 4);
}

// The source region's rows, premultiplied and resized across, made as the resize down the picture first
// needs them and dropped once it has passed them: a few rows in memory instead of the whole picture.
class ResizedRows {
public:
    ResizedRows(const Picture& src, PixelRect region, int width)
        : src_(src), region_(region), width_(width), premul_(std::size_t(region.width) * 4) {}

    const float* row(int i) {
        while (first_ + int(rows_.size()) <= i)
            rows_.push_back(make(first_ + int(rows_.size())));
        return rows_[std::size_t(i - first_)].data();
    }
    // Rows above `i` are not needed again.
    void dropBefore(int i) {
        while (first_ < i && !rows_.empty()) {
            spare_ = std::move(rows_.front());
            rows_.pop_front();
            ++first_;
        }
    }

private:
    std::vector<float> make(int y) {
        premultiplyRow(src_, region_, y, premul_.data());
        std::vector<float> out = std::move(spare_);
        out.resize(std::size_t(width_) * 4);
        resizeLine(premul_.data(), region_.width, out.data(), width_);
        return out;
    }

    const Picture& src_;
    PixelRect region_;
    int width_;
    std::vector<float> premul_, spare_;
    std::deque<std::vector<float>> rows_;
    int first_ = 0;
};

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
    // Across each row first, then down the columns, as two separate passes would, one output row at a time.
    ResizedRows rows(src, region, width);
    const int inLen = region.height;
    const float scale = float(inLen) / float(height);
    std::vector<float> acc(std::size_t(width) * 4);
    Picture out(width, height);
    for (int o = 0; o < height; ++o) {
        rows.dropBefore(firstInput(o, inLen, scale));
        resampleCell(
            o, inLen, scale, acc.size(), [&](int i) { return rows.row(i); }, acc.data());
        for (int x = 0; x < width; ++x)
            store(out, x, o, acc.data() + std::size_t(x) * 4);
    }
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
