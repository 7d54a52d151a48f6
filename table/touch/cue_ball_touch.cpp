/*
 * Relays pointer events as named messages to an object looked up on first need and then kept.
 */
#include "table/touch/cue_ball_touch.h"

#include "platform/core/engine.h"

zb::Object* CueBallTouch::target() {
    // A failed search leaves the pointer null, so the next event searches again.
    if (!controllerObject)
        controllerObject = engine().find("CueBall");
    return controllerObject;
}

void CueBallTouch::onPointerDown(const zb::PointerEvent&) {
    isMouseDown = true;
    if (zb::Object* o = target())
        o->sendMessage("OnMouseDownCueBall");
}

void CueBallTouch::onPointerDrag(const zb::PointerEvent&) {
    // A drag without a press here is dropped.
    if (!isMouseDown)
        return;
    if (zb::Object* o = target())
        o->sendMessage("OnMouseDragCueBall");
}

void CueBallTouch::onPointerUp(const zb::PointerEvent&) {
    isMouseDown = false;
    if (zb::Object* o = target())
        o->sendMessage("OnMouseUpCueBall");
}
