/*
 * Turns a held press into calls on every BallsHash label in each frame and, while isplayRing is
 * set, on the rings of the same balls. The held state is one static flag shared by all instances,
 * so start clears it. Pointer up, or a disable during a hold, goes through release, which undoes
 * both effects.
 */
#include "table/aiming/balls_number_control.h"

#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "table/aiming/ball_focus_circle.h"
#include "table/aiming/balls_hash.h"
#include "table/shot_controller.h"

void BallsNumberControl::start() {
    isMouseDown = false;
    // The hook captures the engine and not this component, so calling it does not depend on the
    // button still existing.
    if (zb::Object* cueBall = engine().find("CueBall"))
        if (auto* shot = cueBall->getComponent<ShotController>())
            shot->hooks.HideBallLabels = [&e = engine()] { HideAll(e); };
}

void BallsNumberControl::HideAll(zb::Engine& engine) {
    for (auto* label : engine.findComponents<BallsHash>())
        label->HideBallsNumber();
}

void BallsNumberControl::onPointerDown(const zb::PointerEvent&) {
    isMouseDown = true;
}

void BallsNumberControl::onPointerUp(const zb::PointerEvent&) {
    release();
}

void BallsNumberControl::onDisable() {
    if (isMouseDown)
        release();
}

void BallsNumberControl::release() {
    isMouseDown = false;
    if (object().layer() != uiLayer)
        return;
    HideAll(engine());
    // Every ring is let go, whether or not a shot may still be aimed (the match may have moved on).
    for (auto* ring : engine().findComponents<BallFocusCircle>())
        ring->UnPressHashButton();
}

void BallsNumberControl::update() {
    if (!isMouseDown || object().layer() != uiLayer)
        return;
    GameController* g = GameController::Instance;
    bool rings = g && g->isplayRing;
    for (auto* label : engine().findComponents<BallsHash>()) {
        label->ShowBallsNumber();
        // A ring already marked as held is not pressed again.
        if (rings)
            if (auto* ring = label->object().getComponent<BallFocusCircle>(); ring && !ring->hasHpress)
                ring->PressHashButton();
    }
}
