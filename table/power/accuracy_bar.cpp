/*
 * Turns a vertical drag into a looping scroll of stripes and plays the bar's show and hide
 * animations, which the cue ball's ShotController triggers through hooks set in start().
 * GameController's isMircoScroll is true from press to release.
 */
#include "table/power/accuracy_bar.h"

#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "table/power/animator_states.h"
#include "table/shot_controller.h"

#include <cmath>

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
    // The pointer's world height sets the scroll directly, so 15 world units make one full loop.
    newYPos = pointerWorldY(e) / 15.0f;
    applyScroll();
    if (render)
        render->markChanged();
}

void AccuracyBar::applyScroll() {
    if (scrollStripes.empty() || scrollHeight <= 0)
        return;
    float spacing = scrollHeight / float(scrollStripes.size());
    float shift = newYPos * scrollHeight;
    for (std::size_t i = 0; i < scrollStripes.size(); ++i) {
        // Wraps each stripe within scrollHeight. With 4 stripes over a height of 8 and the pointer
        // at 3, the shift is 1.6, so the last stripe goes from 7 to 8.6 and wraps to 0.6. fmod
        // keeps the sign, so a negative result needs one height added.
        float along = std::fmod(spacing * (float(i) + 0.5f) + shift, scrollHeight);
        if (along < 0)
            along += scrollHeight;
        zb::Object* stripe = scrollStripes[i];
        zb::Vec3 p = stripe->position();
        stripe->setPosition({p.x, scrollTop - along, p.z});
    }
}

void AccuracyBar::onPointerUp(const zb::PointerEvent&) {
    if (GameController* g = GameController::Instance)
        g->isMircoScroll = false;
}
