#include "table/touch/click_to_point.h"

#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "table/cue_controller.h"
#include "table/shot_controller.h"

void ClickToPoint::awake() {
    touchPointactive = true;
}

void ClickToPoint::update() {
    if (!touchPointactive)
        return;
    auto* input = engine().system<zb::InputSystem>();
    auto* physics = engine().system<zb::PhysicsWorld>();
    zb::Camera* camera = tapCamera ? tapCamera : zb::Camera::main(engine());
    if (!input || !physics || !camera)
        return;
    zb::Vec2 pointer = input->pointerPosition();
    if (!camera->containsScreenPoint(pointer))
        return;
    zb::Ray ray = camera->screenPointToRay(pointer);
    if (!physics->raycast(ray.origin, ray.direction, 1000, layerMask) || input->touchCount() == 0)
        return;
    const zb::Touch& t = input->getTouch(0);
    if (t.overInterface)
        return;
    zb::Vec3 world = camera->screenToWorldPoint({t.position.x, t.position.y, 0});
    if (touch::TapFrame(*this, t.phase == zb::TouchPhase::Began, t.phase == zb::TouchPhase::Ended,
                        engine().time().time, world, t.fromMouse))
        turnCue();
}

void ClickToPoint::turnCue() {
    ++taps;
    auto* c = GameController::Instance
                  ? dynamic_cast<ShotController*>(GameController::Instance->ActiveCueController())
                  : nullptr;
    if (!c)
        if (zb::Object* ball = engine().find("CueBall"))
            c = ball->getComponent<ShotController>();
    // The cue turns toward the tapped point. The drag area sets it too when a touch starts on it, but a tap
    // on a ball lands on the ball rather than on the drag area, and aiming by tapping a ball is the point.
    auto* two = dynamic_cast<CueController*>(c);
    if (c && (!two || two->isLocalPlayer))
        c->touchPoint = {moUp.x, moUp.y, -0.24f};
    if (GameController::Instance)
        GameController::Instance->TouchToGo();
    else if (c && c->hooks.StartCueRot)
        c->hooks.StartCueRot();
}
