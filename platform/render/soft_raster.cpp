/*
 * Fills indexed triangles into a 32-bit frame, row by row. rasterTriangles() checks the indices
 * and hands each valid triple to triangle(), which turns the three edges into half-plane tests,
 * derives one covered span per row and blends it. Flat-coloured triangles take quicker span loops,
 * while the others step their colour from pixel to pixel through blendPixel(). Pixel centres
 * decide coverage, so triangles that share an edge meet without gaps or double blending.
 */
#include "platform/render/soft_raster.h"

#include <algorithm>
#include <cmath>

namespace zb {
namespace {

// Colour and alpha arrive as floats in 0..255 and the result is stored fully opaque. In the
// default mode a frame value of 100 under a source of 200 at alpha 128 becomes 100 + 100 * 0.502,
// about 150.
inline std::uint32_t blendPixel(std::uint32_t dst, float r, float g, float b, float a, BlendMode mode) {
    float dr = float((dst >> 16) & 0xff), dg = float((dst >> 8) & 0xff), db = float(dst & 0xff);
    float k = a * (1.0f / 255.0f);
    float orr, og, ob;
    switch (mode) {
    case BlendMode::Opaque:
        orr = r;
        og = g;
        ob = b;
        break;
    case BlendMode::Additive:
        orr = std::min(255.0f, dr + r * k);
        og = std::min(255.0f, dg + g * k);
        ob = std::min(255.0f, db + b * k);
        break;
    default:
        orr = dr + (r - dr) * k;
        og = dg + (g - dg) * k;
        ob = db + (b - db) * k;
        break;
    }
    // Adding 0.5 rounds to nearest. The channels must already lie in 0..255, or a carry would
    // spill into the neighbouring channel.
    return 0xff000000u | std::uint32_t(orr + 0.5f) << 16 | std::uint32_t(og + 0.5f) << 8 |
           std::uint32_t(ob + 0.5f);
}

void triangle(const SoftTarget& t, const DeviceVertex& v0, const DeviceVertex& v1, const DeviceVertex& v2,
              BlendMode blend) {
    // Twice the signed area; its sign tells the winding. Near zero the triangle is a line or a
    // point, and dividing by it later would blow up.
    float area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
    if (std::abs(area) < 1e-6f)
        return;
    const DeviceVertex* v[3] = {&v0, &v1, &v2};
    // Both windings are accepted: swapping two vertices makes the area positive, which the inside
    // test of the edge functions relies on.
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }
    // Edge i runs from v[i] to v[i+1]; inside is where every edge function is >= 0.
    float A[3], B[3], C[3];
    for (int i = 0; i < 3; ++i) {
        const DeviceVertex& a = *v[i];
        const DeviceVertex& b = *v[(i + 1) % 3];
        // Edge function E(x, y) = A x + B y + C, zero on the edge. At the vertex opposite the edge
        // it equals the area, hence its use as a colour weight.
        A[i] = a.y - b.y;
        B[i] = b.x - a.x;
        C[i] = a.x * b.y - a.y * b.x;
    }
    float inv = 1.0f / area;
    float minY = std::min({v0.y, v1.y, v2.y}), maxY = std::max({v0.y, v1.y, v2.y});
    // Takes rows whose centre lies in [minY, maxY). For 10.2 to 12.5 that is rows 10 and 11; row
    // 12 has its centre exactly on 12.5 and is left to the triangle below.
    int y0 = std::max(int(std::ceil(minY - 0.5f)), t.clip.y);
    int y1 = std::min(int(std::ceil(maxY - 0.5f)) - 1, t.clip.y + t.clip.height - 1);
    float minX = std::min({v0.x, v1.x, v2.x}), maxX = std::max({v0.x, v1.x, v2.x});
    // A loose horizontal limit with a pixel of slack. It keeps rounding in a nearly flat edge's
    // crossing from stretching a span far past the triangle.
    int clipX0 = std::max(t.clip.x, int(std::floor(minX)) - 1);
    int clipX1 = std::min(t.clip.x + t.clip.width - 1, int(std::ceil(maxX)) + 1);
    // Colours as planes over the screen: c(x, y) = sum of weights; weight i belongs to the vertex
    // opposite edge i+1.
    auto channel = [&](auto get, float& dx, float& dy, float& c0) {
        // Weight of v[k] = E_{k+1} / area.
        float w[3] = {float(get(*v[0])), float(get(*v[1])), float(get(*v[2]))};
        // The weights follow the swapped order v[], so a colour stays with its vertex after the
        // winding fix.
        dx = (w[0] * A[1] + w[1] * A[2] + w[2] * A[0]) * inv;
        dy = (w[0] * B[1] + w[1] * B[2] + w[2] * B[0]) * inv;
        c0 = (w[0] * C[1] + w[1] * C[2] + w[2] * C[0]) * inv;
    };
    float rdx, rdy, r0, gdx, gdy, g0, bdx, bdy, b0, adx, ady, a0;
    channel([](const DeviceVertex& d) { return d.r; }, rdx, rdy, r0);
    channel([](const DeviceVertex& d) { return d.g; }, gdx, gdy, g0);
    channel([](const DeviceVertex& d) { return d.b; }, bdx, bdy, b0);
    channel([](const DeviceVertex& d) { return d.a; }, adx, ady, a0);
    bool uniform = v0.r == v1.r && v1.r == v2.r && v0.g == v1.g && v1.g == v2.g && v0.b == v1.b &&
                   v1.b == v2.b && v0.a == v1.a && v1.a == v2.a;
    for (int y = y0; y <= y1; ++y) {
        float yc = float(y) + 0.5f;
        float xl = -1e30f, xr = 1e30f;
        bool empty = false;
        for (int i = 0; i < 3; ++i) {
            float e = B[i] * yc + C[i]; // E = A x + e
            // A horizontal edge has no crossing to solve for; it either rejects the whole row or
            // puts no limit on it.
            if (std::abs(A[i]) < 1e-12f) {
                if (e < 0)
                    empty = true;
                continue;
            }
            float x = -e / A[i];
            // Where A is positive the inside lies to the right of the crossing, so the edge bounds
            // the span on the left; otherwise on the right.
            if (A[i] > 0)
                xl = std::max(xl, x);
            else
                xr = std::min(xr, x);
        }
        if (empty || xl >= xr)
            continue;
        // Pixel centres in [xl, xr): neighbours sharing an edge never both draw a pixel.
        int xa = std::max(int(std::ceil(xl - 0.5f)), clipX0);
        // With xl 3.2 and xr 6.5 the span is pixels 3 to 5, since pixel 6 has its centre on the
        // excluded right end.
        int xb = std::min(int(std::ceil(xr - 0.5f)) - 1, clipX1);
        if (xa > xb)
            continue;
        std::uint32_t* row = t.pixels + std::ptrdiff_t(y) * t.pitch;
        float xc = float(xa) + 0.5f;
        float r = r0 + rdx * xc + rdy * yc, g = g0 + gdx * xc + gdy * yc, b = b0 + bdx * xc + bdy * yc,
              a = a0 + adx * xc + ady * yc;
        if (uniform) {
            // Full alpha outside additive mode, or opaque mode at any alpha, replaces the frame,
            // so the old pixels need not be read.
            if ((v0.a == 255 && blend != BlendMode::Additive) || blend == BlendMode::Opaque) {
                std::uint32_t px = 0xff000000u | std::uint32_t(v0.r) << 16 | std::uint32_t(v0.g) << 8 | v0.b;
                std::fill(row + xa, row + xb + 1, px);
                continue;
            }
            if (blend == BlendMode::Alpha) {
                // Premultiplied source over the frame, in integers.
                std::uint32_t ka = v0.a, ia = 255 - ka;
                std::uint32_t sr = (v0.r * ka + 127) / 255, sg = (v0.g * ka + 127) / 255,
                              sb = (v0.b * ka + 127) / 255;
                for (int x = xa; x <= xb; ++x) {
                    std::uint32_t d = row[x];
                    std::uint32_t dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff;
                    row[x] = 0xff000000u | (sr + (dr * ia + 127) / 255) << 16 |
                             (sg + (dg * ia + 127) / 255) << 8 | (sb + (db * ia + 127) / 255);
                }
                continue;
            }
            for (int x = xa; x <= xb; ++x)
                row[x] = blendPixel(row[x], float(v0.r), float(v0.g), float(v0.b), float(v0.a), blend);
            continue;
        }
        for (int x = xa; x <= xb; ++x) {
            // Stepping accumulates rounding error, so values can drift slightly out of range
            // before they are packed.
            float ca = std::clamp(a, 0.0f, 255.0f);
            if (ca > 0.5f)
                row[x] = blendPixel(row[x], std::clamp(r, 0.0f, 255.0f), std::clamp(g, 0.0f, 255.0f),
                                    std::clamp(b, 0.0f, 255.0f), ca, blend);
            // The steps are taken for skipped pixels too, or the rest of the span would get the
            // wrong colours.
            r += rdx;
            g += gdx;
            b += bdx;
            a += adx;
        }
    }
}

} // namespace

// Writes are bounded by the clip alone; width and height are not consulted, so the caller must
// keep the clip inside the frame.
void rasterTriangles(const SoftTarget& target, std::span<const DeviceVertex> vertices,
                     std::span<const int> indices, BlendMode blend) {
    if (!target.pixels || target.clip.width <= 0 || target.clip.height <= 0)
        return;
    int n = int(vertices.size());
    // An incomplete last triple is ignored: 8 indices give two triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
            continue;
        triangle(target, vertices[std::size_t(a)], vertices[std::size_t(b)], vertices[std::size_t(c)], blend);
    }
}

} // namespace zb
