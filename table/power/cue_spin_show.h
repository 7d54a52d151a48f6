#pragma once
// The button that opens the spin selector: a press (not while balls roll) opens it for the player; while
// it is open, taps and drags do not turn the cue.
#include "platform/core/component.h"
#include "platform/input/pointer.h"

namespace zb {
class Object;
}
class ShotController;
class MenuColorController;

class CueSpinShow : public zb::Component, public zb::PointerHandler {
public:
    zb::Object* bigCueSpin = nullptr; // the large spin ball ("CueSpinFade")
    zb::Object* blackRect = nullptr;  // the dimming overlay ("ChangeAlpha")
    zb::Object* MenuButton = nullptr;
    MenuColorController* menuColorController = nullptr;
    // The controller on the object named "CueBall" (found when created if unset).
    ShotController* controller = nullptr;

    void ShowCueSpinBall(bool show);
    void onPointerDown(const zb::PointerEvent&) override;

protected:
    void start() override;
};
