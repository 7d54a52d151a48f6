#pragma once
// What a renderer needs to know about the camera it is drawn for.
#include "platform/core/math.h"
#include "platform/render/affine.h"

#include <cstdint>

namespace zb {

class Camera;
class Object;

struct RenderView {
    const Camera* camera = nullptr; // null while drawing screen-space renderers
    Rect viewport;                  // target pixels, y up
    float pixelsPerUnit = 1;        // world unit length in pixels (1 in screen space)
    Vec3 cameraPosition;
    Vec3 cameraRight{1, 0, 0};
    Vec3 cameraUp{0, 1, 0};
    Vec3 cameraForward{0, 0, 1};
    std::uint64_t frame = 0;

    // World point to target pixels (y up); depth ignored (orthographic).
    Vec2 toPixels(Vec3 world) const;
    // Distance of a world point in front of the camera.
    float depth(Vec3 world) const;
    // Map from the object's local x/y plane to target pixels (its 3D transform, projected).
    Affine2 planeToPixels(const Object& object) const;
    // Map from world x/y (z = 0 plane) to target pixels.
    Affine2 worldToPixels() const;
    // Bounding box in pixels of a rect in the object's local plane, grown by `margin` pixels.
    Rect localRectToPixels(const Object& object, Rect local, float margin = 2) const;
};

} // namespace zb
