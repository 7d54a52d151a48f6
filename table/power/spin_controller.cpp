/*
 * Lets the player drag a marker inside a circle and turns its offset into the controller's
 * TrickShotPoint. A press records the reference positions, update follows the pointer while it is
 * held, and the release closes the selector and gives cue turning back. circle1 is the dragged
 * marker; circle2 repeats its movement and supplies the offset. The chosen spin outlasts closing,
 * until resetPositions clears it through the controller's hook.
 */
#include "table/power/spin_controller.h"

#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "table/cue_controller.h"
#include "table/power/animator_states.h"
#include "table/power/menu_color_controller.h"
#include "table/power/power_rules.h"
#include "table/shot_controller.h"
#include "table/touch/click_to_point.h"

SpinController::SpinController() {
    handleMessage("SetSpinPosition", [this] { SetSpinPosition(); });
}

// The handler captures this, so the copy registers its own. Flags such as initialised_ are not in
// the list and start from their defaults, so the copy runs its own set-up.
SpinController::SpinController(const SpinController& other)
    : Component(other), PointerHandler(other), circle1(other.circle1), circle2(other.circle2),
      localPosInit(other.localPosInit), initialPosStart(other.initialPosStart),
      centerStart(other.centerStart), initialPos(other.initialPos),
      initialPosCircle2(other.initialPosCircle2), blackRect(other.blackRect), MenuButton(other.MenuButton),
      menuColorController(other.menuColorController), controller(other.controller) {
    handleMessage("SetSpinPosition", [this] { SetSpinPosition(); });
}

void SpinController::awake() {
    ensureInit();
}

void SpinController::start() {
    ensureInit();
}

void SpinController::ensureInit() {
    if (!controller)
        if (zb::Object* ball = engine().find("CueBall"))
            controller = ball->getComponent<ShotController>();
    // Set on every call, ahead of the early return, so a controller found late still gets the
    // hook.
    if (controller)
        controller->hooks.resetPositions = [this] { resetPositions(); };
    if (initialised_ || !circle1 || !circle2)
        return;
    initialised_ = true;
    // Taken once, before any drag: these are the zero-spin positions that offsets are measured
    // from and resets return to.
    initialPosStart = circle2->localPosition();
    localPosInit = circle1->localPosition();
    if (menuColorController)
        menuColorController->Paint(MenuButton, menuColorController->defaultcolor);
}

void SpinController::onPointerDown(const zb::PointerEvent&) {
    ensureInit();
    if (!circle1 || !circle2)
        return;
    // hideController clears this flag, so each opening measures the drag from where the markers
    // were left.
    if (!firstTouchDone) {
        initialPos = circle1->position();
        initialPosCircle2 = circle2->localPosition();
        firstTouchDone = true;
    }
    // Not cleared on closing: a renewed centre would move the limit circle along with the marker.
    if (!fT) {
        centerStart = circle1->position();
        fT = true;
    }
    mouseDown = true;
}

void SpinController::update() {
    if (!hovering_ || !mouseDown || !circle1 || !circle2)
        return;
    auto* input = engine().system<zb::InputSystem>();
    zb::Camera* camera = zb::Camera::main(engine());
    if (!input || !camera)
        return;
    zb::Vec2 screen = input->pointerPosition();
    // The pointer's world point at the marker's depth.
    float depth = camera->worldToScreenPoint(circle1->position()).z;
    zb::Vec3 p = camera->screenToWorldPoint({screen.x, screen.y, depth});
    p.z = circle1->position().z;
    p = power::ClampToCircle(p, centerStart, power::kSpinRadius);
    zb::Vec3 c1 = circle1->position();
    circle1->setPosition({p.x, p.y, c1.z});
    // circle2 shifts by circle1's movement since the press: from 0.2, a move of 0.6 gives 0.8.
    circle2->setLocalPosition({initialPosCircle2.x + (p.x - initialPos.x),
                               initialPosCircle2.y + (p.y - initialPos.y), initialPosCircle2.z});
    // Measured from the rest position, not from the press, so a second drag adds to the first. An
    // offset y of 0.8 gives z -0.04, which is follow.
    zb::Vec3 offset = circle2->localPosition() - initialPosStart;
    if (controller)
        controller->TrickShotPoint = power::TrickShotPointFor(offset.x, offset.y);
}

void SpinController::onPointerUp(const zb::PointerEvent&) {
    if (GameController* g = GameController::Instance)
        g->ActiveCueRotate();
    hideController();
}

void SpinController::hideController() {
    // Closes once per opening; a release while the selector is shut changes nothing here.
    if (!controller || !controller->spinShowed)
        return;
    // Undoes what CueSpinShow switched off on opening; without it taps would stay disabled.
    ClickToPoint::touchPointactive = true;
    mouseDown = false;
    firstTouchDone = false;
    controller->spinShowed = false;
    PlayAnimatorState(engine().find("cueSpinBallBig"), "CueSpinFadeOut");
    if (blackRect) {
        PlayAnimatorState(blackRect, "ChangeAlphaBackwards");
        if (auto* box = blackRect->getComponent<zb::BoxCollider>())
            box->setEnabled(false);
    }
    if (menuColorController)
        menuColorController->Paint(MenuButton, menuColorController->defaultcolor);
}

void SpinController::resetPositions() {
    ensureInit();
    if (circle1)
        circle1->setLocalPosition(localPosInit);
    if (circle2)
        circle2->setLocalPosition(initialPosStart);
    if (controller)
        controller->TrickShotPoint = zb::Vec3::zero();
}

void SpinController::SetSpinPosition() {
    ensureInit();
    zb::Vec3 p{zb::random::range(-1.5f, 1.5f), float(zb::random::range(-1, 1)), 0};
    // Both circles get the same local point, with no drag and no circle limit applied.
    if (circle2)
        circle2->setLocalPosition(p);
    if (circle1)
        circle1->setLocalPosition(p);
    // A null controller or a solo one fails the cast, so then just the markers move.
    if (auto* two = dynamic_cast<CueController*>(controller)) {
        two->multplyShotPow = 2.5f;
        two->TrickShotPoint = {0, -1, 0};
    }
}
