#pragma once
// The cue ball's pointer target: press, drag (while pressed) and release on the ball are passed to the
// shot controller on "CueBall" as "OnMouseDownCueBall", "OnMouseDragCueBall" and "OnMouseUpCueBall".
#include "platform/core/component.h"
#include "platform/input/pointer.h"

class CueBallTouch : public zb::Component, public zb::PointerHandler {
public:
    bool isMouseDown = false;
    zb::Object* controllerObject = nullptr; // the object named "CueBall" (found when created if unset)

    void onPointerDown(const zb::PointerEvent&) override;
    void onPointerDrag(const zb::PointerEvent&) override;
    void onPointerUp(const zb::PointerEvent&) override;

private:
    zb::Object* target();
};
