#include "table/power/accuracy_bar.h"

#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "table/power/animator_states.h"
#include "table/shot_controller.h"

void AccuracyBar::start() {
    if (GameController* g = GameController::Instance)
        g->isMircoScroll = false;
    if (zb::Object* ball = engine().find("CueBall"))
        if (auto* c = ball->getComponent<ShotController>()) {
            c->hooks.ShowAccuBar = [this] { ShowAccuBar(); };
            c->hooks.HideAccuBar = [this] { HideAccuBar(); };
        }
    HideAccuBar();
}

void AccuracyBar::ShowAccuBar() {
    PlayAnimatorState(AnimationObj, "AccuracyShow");
}

void AccuracyBar::HideAccuBar() {
    PlayAnimatorState(AnimationObj, "AccuracyHide");
}

float AccuracyBar::pointerWorldY(const zb::PointerEvent& e) const {
    zb::Camera* camera = zb::Camera::main(engine());
    return camera ? camera->screenToWorldPoint({e.screenPosition.x, e.screenPosition.y, 0}).y : 0;
}

void AccuracyBar::onPointerDown(const zb::PointerEvent& e) {
    if (GameController* g = GameController::Instance)
        g->isMircoScroll = true;
    oldYPos = pointerWorldY(e);
}

void AccuracyBar::onPointerDrag(const zb::PointerEvent& e) {
    newYPos = pointerWorldY(e) / 15.0f;
    // The picture scrolls by newYPos; the renderer draws the new offset.
    if (render)
        render->markChanged();
}

void AccuracyBar::onPointerUp(const zb::PointerEvent&) {
    if (GameController* g = GameController::Instance)
        g->isMircoScroll = false;
}
