#pragma once
// Picture resampling used by the renderer's texture cache: a half-size mip step, an area-averaged resize to
// an exact pixel size, and a rotated, resized copy. All work in premultiplied alpha so transparent pixels do
// not bleed dark fringes.
#include "platform/render/picture.h"
#include "platform/render/render_device.h"

namespace zb {

Picture downsampleHalf(const Picture& src);
// The `region` of `src` averaged down (or bilinearly up) to width x height.
Picture resizeArea(const Picture& src, PixelRect region, int width, int height);
// The `region` of `src` drawn at width x height, mirrored as asked, then turned `angleDegrees` clockwise (as
// on screen) about its centre; the result is the turned box's bounding box, `outWidth` x `outHeight`.
Picture rotateScaled(const Picture& src, PixelRect region, float width, float height, float angleDegrees,
                     bool flipX, bool flipY, int outWidth, int outHeight);

} // namespace zb
