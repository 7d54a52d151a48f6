#pragma once
// Exact-area scanline coverage of filled outlines (nonzero-like: overlapping shapes of the same winding
// add up and saturate, a reversed contour cuts a hole).
#include "app/art/path.h"
#include "app/art/pixmap.h"

namespace zb::art {

Mask rasterize(const Path& path, int width, int height, const Affine& transform = {});

// The coverage of a path inside a canvas of the given size, kept only over the path's bounding box.
struct Coverage {
    Mask mask;        // the box's pixels
    int x = 0, y = 0; // the box's top-left pixel in the canvas
};
Coverage rasterizeBounded(const Path& path, int width, int height, const Affine& transform = {});

} // namespace zb::art
