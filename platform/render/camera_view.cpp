/*
 * Packs a camera's viewport, scale, position and axes into the view handed to renderers, and tests
 * its culling mask against a renderer's layer.
 */
#include "platform/render/camera_view.h"

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace zb {

RenderView viewOf(const Camera& cam, std::uint64_t frame) {
    RenderView view;
    view.camera = &cam;
    view.viewport = cam.pixelRect();
    view.pixelsPerUnit = 1.0f / cam.unitsPerPixel();
    Quat q = cam.object().rotation();
    view.cameraPosition = cam.object().position();
    view.cameraRight = q * Vec3::right();
    view.cameraUp = q * Vec3::up();
    view.cameraForward = q * Vec3::forward();
    view.frame = frame;
    return view;
}

bool sees(const Camera& cam, const Renderer& r) {
    int layer = r.object().layer();
    // Layers outside 0 to 31 have no mask bit and count as seen; the range test also keeps the
    // shift valid.
    return !(layer >= 0 && layer < 32 && !(cam.cullingMask() & (1u << layer)));
}

} // namespace zb
