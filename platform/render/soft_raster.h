#pragma once
// Triangles drawn straight into an ARGB8888 frame in memory. SDL's software renderer snaps geometry to
// whole pixels and works through each triangle's whole bounding box (a long diagonal aim line costs it
// hundreds of thousands of pixels); this rasteriser walks only the covered spans, at sub-pixel precision,
// interpolating the vertex colours (the one-pixel alpha rim of every shape is its anti-aliasing).
#include "platform/render/render_device.h"

#include <cstdint>
#include <span>

namespace zb {

struct SoftTarget {
    std::uint32_t* pixels = nullptr; // ARGB8888
    int pitch = 0;                   // in pixels
    int width = 0, height = 0;
    PixelRect clip; // drawing stays inside
};

void rasterTriangles(const SoftTarget& target, std::span<const DeviceVertex> vertices,
                     std::span<const int> indices, BlendMode blend);

} // namespace zb
