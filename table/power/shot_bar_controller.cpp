/*
 * Turns a drag on the handle into a step count and a shot request. Touch messages just record the
 * finger; lateUpdate then moves the handle, the table cue, the tint and the number, and ShotCue
 * reads the steps from the handle's position. mouseDown marks a pull and its half second after
 * release, while tableActive stops the handle following the finger once it is released. When no
 * pull is being followed, lateUpdate mirrors the opponent's pull from the CueController instead,
 * using the same handle and cue.
 */
#include "table/power/shot_bar_controller.h"

#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "table/cue_controller.h"
#include "table/power/animator_states.h"
#include "table/power/power_rules.h"
#include "table/solo_cue_controller.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>

namespace {
// A message without a Vec3 payload gives the zero point; a bare any_cast would throw.
zb::Vec3 pointArgument(const std::any& a) {
    return a.type() == typeid(zb::Vec3) ? std::any_cast<zb::Vec3>(a) : zb::Vec3{};
}
} // namespace

void ShotBarController::awake() {
    handleMessage("OnTouchDown", [this](const std::any& p) { OnTouchDown(pointArgument(p)); });
    handleMessage("OnTouchMoved", [this](const std::any& p) { OnTouchMoved(pointArgument(p)); });
    handleMessage("OnTouchExit", [this](const std::any& p) { OnTouchExit(pointArgument(p)); });
    handleMessage("OnTouchUp", [this](const std::any&) { OnTouchUp(); });
    handleMessage("SetShotPowerPos", [this] { SetShotPowerPos(); });
    ensureInit();
}

void ShotBarController::start() {
    ensureInit();
    findController();
    // Starts hidden, unless a hook or another caller already showed the bar before start ran.
    if (!shownOnce_)
        HideShotBar();
}

void ShotBarController::ensureInit() {
    // Without a handle nothing is marked done, so a later call tries again. Once done it must not
    // repeat: a pulled handle would be recorded as the rest position.
    if (initialised_ || !cuePowerIndicator)
        return;
    initialised_ = true;
    init_Pos = cuePowerIndicator->position();
    if (shotColorIndicator)
        if (auto* sprite = shotColorIndicator->getComponent<zb::SpriteRenderer>())
            init_Color = sprite->color();
    findController();
}

void ShotBarController::findController() {
    zb::Object* ball = engine().find("CueBall");
    if (!ball)
        return;
    // The solo controller is taken for a solo game or when the ball has no CueController. The
    // online one is looked up just when no solo one is set, which fits the preference in
    // controller().
    if (GameManager::Instance().Solo || !ball->getComponent<CueController>())
        soloCueControllerScript = ball->getComponent<Solo_CueController>();
    if (!soloCueControllerScript)
        onlineCueControllerScript = ball->getComponent<CueController>();
    if (ShotController* c = controller()) {
        c->hooks.ShowShotBar = [this] { ShowShotBar(); };
        c->hooks.HideShotBar = [this] { HideShotBar(); };
        c->hooks.ResetCue = [this] { ResetCue(); };
    }
}

ShotController* ShotBarController::controller() const {
    if (soloCueControllerScript)
        return soloCueControllerScript;
    return onlineCueControllerScript;
}

float ShotBarController::bottomY() const {
    // With no bottom marker the travel is zero, so the handle stays pinned at rest and ShotSteps
    // gives 0.
    return shotBarBottom ? shotBarBottom->position().y : init_Pos.y;
}

int ShotBarController::CurrentSteps() const {
    if (!cuePowerIndicator)
        return 0;
    return power::ShotSteps(cuePowerIndicator->position().y, bottomY(), restY());
}

void ShotBarController::ShowShotBar() {
    ensureInit();
    shownOnce_ = true;
    PlayAnimatorState(shotbar, "MakeVisible");
    for (auto* image : images_viz)
        if (image)
            image->setEnabled(true);
    shotBarActive = true;
}

void ShotBarController::HideShotBar() {
    PlayAnimatorState(shotbar, "MakeHide");
    for (auto* image : images_viz)
        if (image)
            image->setEnabled(false);
    shotBarActive = false;
    showSteps(false);
}

void ShotBarController::OnTouchDown(zb::Vec3 hitpoint) {
    ensureInit();
    if (!shotBarActive)
        return;
    HITPOINT = hitpoint;
    mouseDown = true;
    init_mouseY = hitpoint.y;
    // Records the cue's place before the pull moves it, because every retreat is measured from
    // there.
    SetShotPowerPos();
    if (cuePowerIndicator) {
        init_down_Pos = {init_Pos.x, hitpoint.y, init_Pos.z};
        // The handle jumps to the finger unclamped; lateUpdate brings it back between the ends of
        // the bar.
        cuePowerIndicator->setPosition(init_down_Pos);
    }
    tableActive = false;
    // A pull started before the 0.5 s clean-up of the last release must not be cut short by it.
    cancelInvoke("MouseDeactive");
}

void ShotBarController::OnTouchMoved(zb::Vec3 hitpoint) {
    HITPOINT = hitpoint;
    init_mouseY = hitpoint.y;
}

void ShotBarController::OnTouchExit(zb::Vec3 hitpoint) {
    HITPOINT = hitpoint;
    init_mouseY = hitpoint.y;
}

void ShotBarController::OnTouchUp() {
    ShotCue();
}

void ShotBarController::onPointerUp(const zb::PointerEvent&) {
    ShotCue();
}

void ShotBarController::lateUpdate() {
    // The player's own pull comes first; the early return keeps the ghost display from moving the
    // same handle and cue.
    if (mouseDown && !tableActive && shotBarActive && cuePowerIndicator) {
        ShotController* c = controller();
        if (soloCueControllerScript && c && c->ballHand)
            c->ballHand->setActive(false);
        // The touch methods store the same y in both fields, so this comes out as the finger's
        // height: 2 * 3 - 3 = 3.
        float finger = 2 * HITPOINT.y - init_mouseY;
        zb::Vec3 h = cuePowerIndicator->position();
        cuePowerIndicator->setPosition({h.x, power::HandleHeight(finger, bottomY(), restY()), h.z});
        placeTableCue(power::CueRetreat(cuePowerIndicator->position().y, restY()));
        setIndicatorColor();
        showSteps(true);
        return;
    }
    if (onlineCueControllerScript && onlineCueControllerScript->isAiDrag)
        GhostPull();
    else if (ghostShown_)
        endGhostPull();
}

// Sets the cue from its recorded start each time rather than adding to its current place, so
// repeated frames do not accumulate and a retreat of 0 puts it back.
void ShotBarController::placeTableCue(float retreat) {
    if (cueOnTable)
        cueOnTable->setPosition(
            power::MoveTowards(cueOnTable_StartPos, cueOnTablePosDetector_StartPos, retreat));
}

void ShotBarController::setIndicatorColor() {
    if (!shotColorIndicator || !cuePowerIndicator)
        return;
    if (auto* sprite = shotColorIndicator->getComponent<zb::SpriteRenderer>())
        sprite->setColor(power::PullTint(cuePowerIndicator->position().y, restY(), sprite->color().a));
}

void ShotBarController::restoreIndicatorColor() {
    if (shotColorIndicator)
        if (auto* sprite = shotColorIndicator->getComponent<zb::SpriteRenderer>())
            sprite->setColor(init_Color);
}

void ShotBarController::showSteps(bool show) {
    if (!powerText)
        return;
    powerText->setEnabled(show);
    if (show)
        powerText->setText(std::to_string(CurrentSteps()));
}

void ShotBarController::ShotCue() {
    // A release may arrive both as a message and as a pointer event. After a shot HideShotBar has
    // cleared this flag, so the second one returns here and cannot request another.
    if (!shotBarActive)
        return;
    // mouseDown stays true for now, which ResetCue needs at the end of this method.
    invoke("MouseDeactive", 0.5f, [this] { MouseDeactive(); });
    tableActive = true;
    // Read before the handle goes back to rest, where it would give 0.
    int steps = CurrentSteps();
    ShotController* c = controller();
    if (c)
        c->shotBarSteps = steps;
    showSteps(false);
    if (steps <= 0)
        return; // no shot: the bar stays up
    // Set after shotBarSteps, so the request goes out with this release's power.
    if (c)
        c->startShoot = true;
    HideShotBar();
    if (cuePowerIndicator)
        cuePowerIndicator->setPosition(init_Pos);
    placeTableCue(0);
    restoreIndicatorColor();
    ResetCue();
}

void ShotBarController::ResetCue() {
    // Outside a pull and the half second after it, a call through the hook leaves the handle and
    // cue alone, including an opponent's pull on display.
    if (!mouseDown)
        return;
    if (cuePowerIndicator) {
        zb::Vec3 h = cuePowerIndicator->position();
        cuePowerIndicator->setPosition({h.x, init_Pos.y, h.z});
    }
    placeTableCue(0);
    restoreIndicatorColor();
}

void ShotBarController::MouseDeactive() {
    mouseDown = false;
}

// Also sent as a message by pullbackCue before its first step, so the ghost retreat starts from
// the cue's current place.
void ShotBarController::SetShotPowerPos() {
    if (cueOnTable)
        cueOnTable_StartPos = cueOnTable->position();
    if (cueOnTablePositionDetector)
        cueOnTablePosDetector_StartPos = cueOnTablePositionDetector->position();
}

void ShotBarController::GhostPull() {
    if (!onlineCueControllerScript)
        return;
    CueController& c = *onlineCueControllerScript;
    placeTableCue(c.cueDisplacement);
    // The same bar as a display: the handle goes down as far as the opponent pulls, with its steps.
    ensureInit();
    // Shows the bar once per pull instead of restarting the animation each frame. shotBarActive is
    // left as it is, so this display does not open the bar to touches.
    if (!ghostShown_) {
        PlayAnimatorState(shotbar, "MakeVisible");
        for (auto* image : images_viz)
            if (image)
                image->setEnabled(true);
    }
    ghostShown_ = true;
    if (cuePowerIndicator && c.cueMaxDisplacement > 0) {
        // A displacement of 0.75 with a maximum of 1.5 gives 0.5, the handle halfway down.
        float pulled = std::clamp(std::abs(c.cueDisplacement) / c.cueMaxDisplacement, 0.0f, 1.0f);
        zb::Vec3 h = cuePowerIndicator->position();
        cuePowerIndicator->setPosition({h.x, restY() + (bottomY() - restY()) * pulled, h.z});
        setIndicatorColor();
    }
    if (powerText) {
        powerText->setEnabled(true);
        // Uses the formula pullbackCue applies to the final displacement, not CurrentSteps, which
        // would count handle travel.
        powerText->setText(std::to_string(power::StepsFromDisplacement(c.cueDisplacement)));
    }
}

void ShotBarController::endGhostPull() {
    ghostShown_ = false;
    placeTableCue(0);
    if (cuePowerIndicator)
        cuePowerIndicator->setPosition(init_Pos);
    restoreIndicatorColor();
    showSteps(false);
    // If the bar has become the player's own in the meantime, it must stay visible.
    if (!shotBarActive) {
        PlayAnimatorState(shotbar, "MakeHide");
        for (auto* image : images_viz)
            if (image)
                image->setEnabled(false);
    }
}
