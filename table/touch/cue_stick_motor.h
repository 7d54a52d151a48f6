#pragma once
// The cue stick's touch target: the dispatcher's touch-down and release on it are passed to the shot
// controller on "CueBall" as "OnMouseDownCueMotor" (with the hit point) and "OnMouseUpCueMotor".
#include "platform/core/component.h"

class CueStickMotor : public zb::Component {
public:
    zb::Object* controllerObject = nullptr; // the object named "CueBall" (found when created if unset)

protected:
    void awake() override;

private:
    zb::Object* target();
};
