/*
 * Turns paths into antialiased coverage masks without sampling. A path is transformed and
 * flattened, each contour edge is added to an Accumulator as signed area, and finish sums the rows
 * into coverage. rasterize fills a mask of the full canvas size, while rasterizeBounded works only
 * on the part of the canvas around the shape and reports where it lies. All edges must be added
 * before finish is called.
 */
#include "app/art/rasterizer.h"

#include <algorithm>
#include <cmath>

namespace zb::art {

namespace {

// Signed-area accumulation: every edge adds, per row, the area it covers to the cells it crosses and
// the remainder to the next cell; a running sum along each row then gives the coverage.
class Accumulator {
public:
    // Two spare columns per row take what an edge leaves at or beyond the right border, so it
    // can't spill into the next row.
    Accumulator(int w, int h) : w_(w), h_(h), stride_(w + 2), a_(std::size_t(stride_) * h + 2, 0.0f) {}

    void line(Vec2 p0, Vec2 p1) {
        if (std::fabs(p0.y - p1.y) < 1e-6f)
            return;
        // Downward edges count positive and upward ones negative, so the left and right sides of a
        // shape cancel beyond it, and a contour wound backwards cuts a hole.
        float dir = 1;
        if (p0.y > p1.y) {
            std::swap(p0, p1);
            dir = -1;
        }
        if (p1.y <= 0 || p0.y >= float(h_))
            return;
        float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
        float x = p0.x;
        // Moves x along the edge to where it enters the canvas at y = 0.
        if (p0.y < 0)
            x -= p0.y * dxdy;
        int y0 = std::max(0, int(std::floor(p0.y)));
        int y1 = std::min(h_, int(std::ceil(p1.y)));
        for (int y = y0; y < y1; ++y) {
            float dy = std::min(float(y + 1), p1.y) - std::max(float(y), p0.y);
            float xnext = x + dxdy * dy;
            cell(y, x, xnext, dy * dir);
            x = xnext;
        }
    }

    Mask finish() {
        Mask m(w_, h_);
        for (int y = 0; y < h_; ++y) {
            float acc = 0;
            const float* row = &a_[std::size_t(y) * stride_];
            for (int x = 0; x < w_; ++x) {
                acc += row[x];
                // The absolute value makes the winding direction of a lone shape irrelevant.
                // Overlapping shapes can sum to 2 and are capped at 1.
                m.at(x, y) = std::min(1.0f, std::fabs(acc));
            }
        }
        return m;
    }

private:
    void add(int y, int x, float v) {
        x = std::clamp(x, 0, w_ + 1);
        a_[std::size_t(y) * stride_ + x] += v;
    }

    // One row's worth of an edge running from xa to xb with signed height d.
    void cell(int y, float xa, float xb, float d) {
        // Whatever lies left of the canvas is folded onto its first column, right of it is dropped.
        xa = std::clamp(xa, 0.0f, float(w_) + 0.5f);
        xb = std::clamp(xb, 0.0f, float(w_) + 0.5f);
        float x0 = std::min(xa, xb), x1 = std::max(xa, xb);
        float x0floor = std::floor(x0);
        int x0i = int(x0floor);
        float x1ceil = std::ceil(x1);
        int x1i = int(x1ceil);
        // The edge stays within one column. A full-height edge at x = 3.25 adds 0.75 to column 3
        // and 0.25 to column 4, so the running sum reads 0.75 and then 1.
        if (x1i <= x0i + 1) {
            float xmf = 0.5f * (xa + xb) - x0floor;
            add(y, x0i, d - d * xmf);
            add(y, x0i + 1, d * xmf);
            return;
        }
        // The edge crosses several columns, and s is the share of its height per column. a0 and am
        // are the triangles in the first and last column; the shares always add up to d. From x =
        // 0.5 to 2.5 with d = 1 the cells get 0.0625, 0.4375, 0.4375 and 0.0625, which sum up to
        // 0.0625, 0.5, 0.9375 and 1.
        float s = 1.0f / (x1 - x0);
        float x0f = x0 - x0floor;
        float a0 = 0.5f * s * (1 - x0f) * (1 - x0f);
        float x1f = x1 - x1ceil + 1;
        float am = 0.5f * s * x1f * x1f;
        add(y, x0i, d * a0);
        if (x1i == x0i + 2) {
            add(y, x0i + 1, d * (1 - a0 - am));
        } else {
            float a1 = s * (1.5f - x0f);
            add(y, x0i + 1, d * (a1 - a0));
            for (int xi = x0i + 2; xi < x1i - 1; ++xi)
                add(y, xi, d * s);
            float a2 = a1 + float(x1i - x0i - 3) * s;
            add(y, x1i - 1, d * (1 - a2 - am));
        }
        add(y, x1i, d * am);
    }

    int w_, h_, stride_;
    std::vector<float> a_;
};

} // namespace

Mask rasterize(const Path& path, int width, int height, const Affine& transform) {
    Accumulator acc(width, height);
    float tol = 0.1f;
    // Transforming before flattening makes the tolerance a tenth of an output pixel at any scale.
    for (const auto& contour : path.transformed(transform).flatten(tol)) {
        if (contour.size() < 2)
            continue;
        // The modulo adds the closing edge. Without it a contour's heights would not cancel, and
        // coverage would run on to the right border.
        for (std::size_t i = 0; i < contour.size(); ++i)
            acc.line(contour[i], contour[(i + 1) % contour.size()]);
    }
    return acc.finish();
}

Coverage rasterizeBounded(const Path& path, int width, int height, const Affine& transform) {
    auto contours = path.transformed(transform).flatten(0.1f);
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const auto& contour : contours)
        for (Vec2 p : contour) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    Coverage out;
    // The limits never moved, so the path has no points and the mask stays empty.
    if (minX > maxX)
        return out;
    // One pixel of margin on each side, cut to the canvas: a shape from 10.2 to 20.5 gets columns
    // 9 to 21. A shape wholly outside may leave no area, and then the empty result is returned.
    int x0 = std::clamp(int(std::floor(minX)) - 1, 0, width);
    int y0 = std::clamp(int(std::floor(minY)) - 1, 0, height);
    int x1 = std::clamp(int(std::ceil(maxX)) + 1, 0, width);
    int y1 = std::clamp(int(std::ceil(maxY)) + 1, 0, height);
    if (x1 <= x0 || y1 <= y0)
        return out;
    Accumulator acc(x1 - x0, y1 - y0);
    // Edges are moved into the small mask's own coordinates; out.x and out.y tell the caller where
    // to put it back.
    Vec2 shift{float(x0), float(y0)};
    for (const auto& contour : contours) {
        if (contour.size() < 2)
            continue;
        for (std::size_t i = 0; i < contour.size(); ++i)
            acc.line(contour[i] - shift, contour[(i + 1) % contour.size()] - shift);
    }
    out.mask = acc.finish();
    out.x = x0;
    out.y = y0;
    return out;
}

} // namespace zb::art
