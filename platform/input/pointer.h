#pragma once
// Pointer events on objects. The InputSystem asks its hit testers, highest priority first, what is under the
// pointer (the interface's screen rectangles come before the physics ray cast, so a panel over the table
// takes the touch), and delivers press, drag, release, click, enter and exit to every enabled component of
// the hit object that is a PointerHandler.
#include "platform/core/math.h"
#include "platform/render/ray.h"

#include <optional>

namespace zb {

class Object;
class Camera;

struct PointerHit {
    Object* object = nullptr;
    Vec3 point;         // world point hit (screen hits: the screen point with z = 0)
    float distance = 0; // along the ray
    bool screenSpace = false;
};

struct PointerQuery {
    Vec2 screenPoint;       // pixels, origin lower-left
    std::optional<Ray> ray; // through the event camera, when the point is inside its viewport
    const Camera* camera = nullptr;
};

class PointerHitTester {
public:
    virtual ~PointerHitTester() = default;
    // The object under the pointer, or nullopt to let lower-priority testers look.
    virtual std::optional<PointerHit> hit(const PointerQuery& query) = 0;
};

struct PointerEvent {
    Vec2 screenPosition;
    Vec2 delta;                // screen movement since the last event of this press
    PointerHit hit;            // what the pointer is over now (object may be null while dragging off it)
    Object* pressed = nullptr; // the object the press started on
    int button = 0;
};

// Mix into a Component to receive pointer events on its object.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    // Every frame while pressed (after the press frame); sent to the object the press started on.
    virtual void onPointerDrag(const PointerEvent&) {}
    // On release; sent to the object the press started on, wherever the pointer is.
    virtual void onPointerUp(const PointerEvent&) {}
    // Release over the same object the press started on.
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
};

// Mix into a Component to receive the wheel while the pointer is over its object or any of its descendants
// (list views); the nearest such object up the hierarchy gets it.
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void onScroll(const PointerEvent& event, Vec2 wheel) = 0;
};

} // namespace zb
