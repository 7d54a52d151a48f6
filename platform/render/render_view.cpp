/*
 * Projects world points orthographically: the offset from the camera is measured along its right
 * and up axes, scaled to pixels and placed from the viewport's centre. The affine maps send the
 * plane's axes through the same projection and take their translation from toPixels, so both
 * routes agree on where a point lands.
 */
#include "platform/render/render_view.h"

#include "platform/core/object.h"

#include <algorithm>

namespace zb {

Vec2 RenderView::toPixels(Vec3 world) const {
    Vec3 v = world - cameraPosition;
    Vec2 c = viewport.center();
    return {c.x + dot(v, cameraRight) * pixelsPerUnit, c.y + dot(v, cameraUp) * pixelsPerUnit};
}

// Signed: negative for a point behind the camera.
float RenderView::depth(Vec3 world) const {
    return dot(world - cameraPosition, cameraForward);
}

Affine2 RenderView::planeToPixels(const Object& object) const {
    Quat q = object.rotation();
    Vec3 s = object.lossyScale();
    // Axes are scaled and turned in 3D before projection, so a tilted object foreshortens: an axis
    // turned 60 degrees out of the view plane keeps half its length.
    Vec3 x = q * Vec3::right() * s.x, y = q * Vec3::up() * s.y;
    Vec2 o = toPixels(object.position());
    return {dot(x, cameraRight) * pixelsPerUnit,
            dot(x, cameraUp) * pixelsPerUnit,
            dot(y, cameraRight) * pixelsPerUnit,
            dot(y, cameraUp) * pixelsPerUnit,
            o.x,
            o.y};
}

Affine2 RenderView::worldToPixels() const {
    Vec3 x = Vec3::right(), y = Vec3::up();
    Vec2 o = toPixels(Vec3::zero());
    return {dot(x, cameraRight) * pixelsPerUnit,
            dot(x, cameraUp) * pixelsPerUnit,
            dot(y, cameraRight) * pixelsPerUnit,
            dot(y, cameraUp) * pixelsPerUnit,
            o.x,
            o.y};
}

Rect RenderView::localRectToPixels(const Object& object, Rect r, float margin) const {
    Affine2 t = planeToPixels(object);
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    Vec2 c[4] = {t.apply({r.x, r.y}), t.apply({r.x + r.width, r.y}), t.apply({r.x, r.y + r.height}),
                 t.apply({r.x + r.width, r.y + r.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // The margin is added on both sides: with 2, a box 10 pixels wide becomes 14.
    return {x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin};
}

} // namespace zb
