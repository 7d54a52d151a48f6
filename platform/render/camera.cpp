/*
 * Converts points between world units, screen pixels and viewport fractions for an orthographic
 * camera, and finds the engine's main camera. The conversions rest on pixelRect(), which scales
 * rect() by screenSize(), and on unitsPerPixel(), which divides the visible height by that
 * rectangle's height. Nothing derived is stored, so a resized screen or a new letterbox takes
 * effect at the next call. Each setter raises stamp_, which is how a watcher of changeStamp()
 * learns that the view must be drawn again.
 */
#include "platform/render/camera.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/render_system.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zb {

Vec2 screenSize(const Engine& engine) {
    if (auto* r = engine.system<RenderSystem>())
        return r->screenSize();
    return {1280, 720};
}

Camera* Camera::main(const Engine& engine) {
    // Asked many times a frame (hit tests, world points); the answer changes only with the live set.
    struct Cached {
        std::uint64_t stamp = 0;
        Camera* camera = nullptr;
    };
    thread_local Cached cached;
    if (cached.stamp == engine.liveSetStamp())
        return cached.camera;
    // A null result is kept too, so a scene without a camera is not searched again until the stamp
    // moves.
    cached = {engine.liveSetStamp(), findMain(engine)};
    return cached.camera;
}

// A tagged camera ends the search at once, while the first enabled one is only remembered as the
// fallback. The result is null when no camera is enabled.
Camera* Camera::findMain(const Engine& engine) {
    Camera* first = nullptr;
    for (Camera* c : engine.findComponents<Camera>()) {
        if (!c->enabled())
            continue;
        if (c->object().compareTag("MainCamera"))
            return c;
        if (!first)
            first = c;
    }
    return first;
}

Rect Camera::letterboxViewport(Vec2 targetAspect, Vec2 screen) {
    if (targetAspect.y == 0 || screen.y == 0)
        return {0, 0, 1, 1};
    float t = targetAspect.x / targetAspect.y;
    float s = screen.x / screen.y;
    // The tolerance grows with the larger ratio, so rounding does not produce hairline bars. The
    // tiny floor keeps it above zero when both ratios are 0, which would otherwise reach 0 / 0
    // below.
    float tolerance =
        std::max(0.000001f * std::max(std::abs(t), std::abs(s)), 8 * std::numeric_limits<float>::min());
    if (std::abs(t - s) < tolerance)
        return {0, 0, 1, 1};
    if (t < s) {
        float w = t / s;
        return {(1 - w) / 2, 0, w, 1};
    }
    float h = s / t;
    return {0, (1 - h) / 2, 1, h};
}

void Camera::setOrthographicSize(float halfHeight) {
    // The lower limit keeps unitsPerPixel() above zero, because its reciprocal is used as the
    // pixels-per-unit scale.
    orthographicSize_ = std::max(halfHeight, 1e-4f);
    ++stamp_;
}

void Camera::setClipPlanes(float nearPlane, float farPlane) {
    near_ = nearPlane;
    far_ = farPlane;
    ++stamp_;
}

Rect Camera::rect() const {
    if (letterbox_)
        return letterboxViewport(*letterbox_, screenSize());
    return rect_;
}

void Camera::setRect(Rect normalised) {
    rect_ = normalised;
    ++stamp_;
}

void Camera::setLetterbox(std::optional<Vec2> aspect) {
    // rect_ is left alone, so clearing the letterbox brings the earlier plain rect back.
    letterbox_ = aspect;
    ++stamp_;
}

void Camera::setDepth(int depth) {
    depth_ = depth;
    ++stamp_;
}

void Camera::setCullingMask(std::uint32_t mask) {
    cullingMask_ = mask;
    ++stamp_;
}

void Camera::setBackgroundColor(Color c) {
    background_ = c;
    ++stamp_;
}

void Camera::setClearsBackground(bool clears) {
    clears_ = clears;
    ++stamp_;
}

Vec2 Camera::screenSize() const {
    if (screenOverride_)
        return *screenOverride_;
    return zb::screenSize(engine());
}

void Camera::overrideScreenSize(std::optional<Vec2> size) {
    screenOverride_ = size;
    ++stamp_;
}

Rect Camera::pixelRect() const {
    Vec2 s = screenSize();
    Rect r = rect();
    return {r.x * s.x, r.y * s.y, r.width * s.x, r.height * s.y};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

// With a half-height of 5 and a viewport 720 pixels high this is 10 / 720, or 72 pixels per unit.
// An empty viewport gives 1, so callers can still take the reciprocal.
float Camera::unitsPerPixel() const {
    Rect p = pixelRect();
    return p.height > 0 ? 2 * orthographicSize_ / p.height : 1.0f;
}

// Projects the offset from the camera onto its rotated axes; only x and y are scaled to pixels.
// With a half-height of 5 on a full 1280x720 viewport, a point 1 unit right and 2 up lands at (640
// + 72, 360 + 144) = (712, 504).
Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Object& o = object();
    Quat q = o.rotation();
    Vec3 v = world - o.position();
    Rect p = pixelRect();
    float ppu = 1.0f / unitsPerPixel();
    Vec2 c = p.center();
    return {c.x + dot(v, q * Vec3::right()) * ppu, c.y + dot(v, q * Vec3::up()) * ppu,
            dot(v, q * Vec3::forward())};
}

// The inverse of worldToScreenPoint(): pixels from the viewport centre become units along the
// right and up axes, and z is walked along the forward axis unscaled.
Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const Object& o = object();
    Quat q = o.rotation();
    Rect p = pixelRect();
    float upp = unitsPerPixel();
    Vec2 c = p.center();
    float x = (screen.x - c.x) * upp, y = (screen.y - c.y) * upp;
    return o.position() + q * Vec3::right() * x + q * Vec3::up() * y + q * Vec3::forward() * screen.z;
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec3 s = worldToScreenPoint(world);
    Vec2 v = screenToViewportPoint(s.xy());
    return {v.x, v.y, s.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    Rect p = pixelRect();
    return screenToWorldPoint({p.x + viewport.x * p.width, p.y + viewport.y * p.height, viewport.z});
}

Vec2 Camera::screenToViewportPoint(Vec2 screen) const {
    Rect p = pixelRect();
    // An empty viewport has no fractions to give, so the answer is a default point, not a division
    // by zero.
    if (p.width <= 0 || p.height <= 0)
        return {};
    return {(screen.x - p.x) / p.width, (screen.y - p.y) / p.height};
}

// The direction is the same for every screen point, since an orthographic view has parallel rays;
// only the origin moves, at depth near_.
Ray Camera::screenPointToRay(Vec2 screen) const {
    return {screenToWorldPoint({screen.x, screen.y, near_}),
            (object().rotation() * Vec3::forward()).normalized()};
}

Ray Camera::viewportPointToRay(Vec2 viewport) const {
    Rect p = pixelRect();
    return screenPointToRay({p.x + viewport.x * p.width, p.y + viewport.y * p.height});
}

bool Camera::containsScreenPoint(Vec2 screen) const {
    return pixelRect().contains(screen);
}

} // namespace zb
