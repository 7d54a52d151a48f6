#pragma once
// The spin selector (on the object named "BackgroundAlpha"): the player drags a marker over the large spin
// ball; it stays within 1.65 of the ball's centre, the small ball display follows it, and the marker's
// offset becomes the striking point's offset from the cue-ball centre (TrickShotPoint). Letting go closes
// the selector.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/input/pointer.h"

namespace zb {
class Object;
}
class ShotController;
class MenuColorController;

class SpinController : public zb::Component, public zb::PointerHandler {
public:
    zb::Object* circle1 = nullptr;   // marker dragged on the large spin ball
    zb::Object* circle2 = nullptr;   // marker on the small spin ball display
    zb::Vec3 localPosInit;           // circle1's local rest position
    zb::Vec3 initialPosStart;        // circle2's local rest position
    zb::Vec3 centerStart;            // circle1's world position at the very first press
    zb::Vec3 initialPos;             // circle1's world position at the first press of an opening
    zb::Vec3 initialPosCircle2;      // circle2's local position then
    bool firstTouchDone = false;     // first press of this opening done
    bool fT = false;                 // first press ever done
    bool mouseDown = false;          // the selector is held (the aim does not turn meanwhile)
    zb::Object* blackRect = nullptr; // dimming overlay, with its box collider
    zb::Object* MenuButton = nullptr;
    MenuColorController* menuColorController = nullptr;
    // The controller on the object named "CueBall" (found when created if unset).
    ShotController* controller = nullptr;

    // The opponent's "SetSpinPosition" reaches the selector even while it is closed (inactive, not yet
    // woken), so the handler is in place from the start.
    SpinController();
    SpinController(const SpinController& other);

    void resetPositions();
    void hideController();
    void SetSpinPosition();

    void onPointerDown(const zb::PointerEvent&) override;
    void onPointerUp(const zb::PointerEvent&) override;
    void onPointerEnter(const zb::PointerEvent&) override { hovering_ = true; }
    void onPointerExit(const zb::PointerEvent&) override { hovering_ = false; }

protected:
    void awake() override;
    void start() override;
    // After the pointer events of the frame, so the marker shows where the finger is now.
    void update() override;

private:
    void ensureInit();
    bool initialised_ = false;
    bool hovering_ = false;
};
