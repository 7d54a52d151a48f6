#pragma once
// Orthographic camera. It looks along its object's forward axis (+z unrotated) and sees
// orthographicSize world units above and below its centre; the width follows the viewport's aspect.
//
// Screen points are pixels with the origin at the lower-left corner and y up; their z is the distance in
// front of the camera in world units. Viewport points are the same normalised to 0..1 within the camera's
// viewport. The viewport rect is normalised to the screen; with a letterbox aspect set it is worked out from
// the screen size every time (bars on the sides of a wider screen, above and below on a taller one).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/ray.h"

#include <cstdint>
#include <optional>

namespace zb {

class Engine;

// The screen size in pixels: the RenderSystem's target, or 1280x720 when there is none.
Vec2 screenSize(const Engine& engine);

class Camera : public Component {
public:
    // The enabled camera on an active object tagged "MainCamera", else the first enabled camera.
    static Camera* main(const Engine& engine);

    // The viewport for a fixed aspect (x:y) on a screen of `screen` pixels, normalised to the screen.
    static Rect letterboxViewport(Vec2 targetAspect, Vec2 screen);

    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float halfHeight);
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void setClipPlanes(float nearPlane, float farPlane);

    // Normalised viewport rect; ignored while a letterbox aspect is set.
    Rect rect() const;
    void setRect(Rect normalised);
    // Keep this aspect with bars (16:9 for the table); nullopt goes back to the plain rect.
    void setLetterbox(std::optional<Vec2> aspect);
    std::optional<Vec2> letterbox() const { return letterbox_; }

    int depth() const { return depth_; }
    void setDepth(int depth);
    // Object layers this camera draws (bit n = layer n).
    std::uint32_t cullingMask() const { return cullingMask_; }
    void setCullingMask(std::uint32_t mask);
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color c);
    bool clearsBackground() const { return clears_; }
    void setClearsBackground(bool clears);

    // Screen size this camera maps to; follows the RenderSystem unless overridden (tests).
    Vec2 screenSize() const;
    void overrideScreenSize(std::optional<Vec2> size);
    Rect pixelRect() const;
    float aspect() const;
    // World units per pixel.
    float unitsPerPixel() const;

    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec2 screenToViewportPoint(Vec2 screen) const;
    // From the near plane through the screen point, along the camera's forward axis.
    Ray screenPointToRay(Vec2 screen) const;
    Ray viewportPointToRay(Vec2 viewport) const;
    // True when the screen point falls inside this camera's viewport.
    bool containsScreenPoint(Vec2 screen) const;

    // Grows with every setting change (the renderer also watches the transform and the screen size).
    std::uint64_t changeStamp() const { return stamp_; }

private:
    static Camera* findMain(const Engine& engine);
    float orthographicSize_ = 5;
    float near_ = 0.3f;
    float far_ = 1000;
    Rect rect_{0, 0, 1, 1};
    std::optional<Vec2> letterbox_;
    std::optional<Vec2> screenOverride_;
    int depth_ = 0;
    std::uint32_t cullingMask_ = 0xffffffffu;
    Color background_ = Color::rgba8(12, 14, 20);
    bool clears_ = true;
    std::uint64_t stamp_ = 0;
};

} // namespace zb
