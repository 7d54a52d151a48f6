#include "table/touch/touch_controller.h"

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

using zb::TouchPhase;

void TouchController::update() {
    auto* input = engine().system<zb::InputSystem>();
    zb::Camera* camera = touchCamera ? touchCamera : zb::Camera::main(engine());
    if (!input || !camera)
        return;
    // Copied: a handler may change what is touched (hide the bar, end the turn).
    std::vector<zb::Touch> touches = input->touches();
    for (const zb::Touch& t : touches)
        if (!t.overInterface) // a press on a dialog or a button over the table is not a touch of the table
            dispatch(t, *camera);
}

void TouchController::dispatch(const zb::Touch& touch, zb::Camera& camera) {
    auto* physics = engine().system<zb::PhysicsWorld>();
    if (!physics)
        return;
    noteTouch(touch.phase, touch.fingerId);
    std::optional<zb::RaycastHit> hit;
    if (camera.containsScreenPoint(touch.position)) {
        zb::Ray ray = camera.screenPointToRay(touch.position);
        hit = physics->raycast(ray.origin, ray.direction, zb::kInfinity, touchInputMask);
    }
    const int f = touch.fingerId;
    auto registered = activeTouches.find(f);
    if (!hit) {
        // A finger lifted over nothing still releases whatever it was pulling.
        if (!activeTouches.empty() && touch.phase == TouchPhase::Ended && shotBar) {
            zb::Vec3 p = camera.screenToWorldPoint({touch.position.x, touch.position.y, 0});
            shotBar->sendMessage("OnTouchUp", p);
        }
        return;
    }
    zb::Object& X = hit->object();
    const zb::Vec3 p = hit->point;
    switch (touch.phase) {
    case TouchPhase::Began:
        activeTouches[f] = &X;
        X.sendMessage("OnTouchDown", p);
        break;
    case TouchPhase::Ended:
        if (registered != activeTouches.end()) {
            zb::Object* target = registered->second;
            activeTouches.erase(registered);
            target->sendMessage("OnTouchUp", p);
        }
        break;
    case TouchPhase::Stationary:
    case TouchPhase::Moved:
        X.sendMessage("OnTouchStay", p);
        break;
    case TouchPhase::Cancelled:
        X.sendMessage(registered != activeTouches.end() ? "OnTouchExit" : "OnTouchUp", p);
        break;
    }
    if (touch.phase == TouchPhase::Moved) {
        // Looked up again: a handler above may have changed the map.
        auto again = activeTouches.find(f);
        if (again != activeTouches.end())
            again->second->sendMessage("OnTouchMoved", p);
    }
}
