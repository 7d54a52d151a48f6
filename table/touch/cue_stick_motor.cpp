/*
 * Registers touch handlers on waking that relay press and release to a lazily found object, while
 * a touch exit is only logged.
 */
#include "table/touch/cue_stick_motor.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/math.h"

#include <any>

void CueStickMotor::awake() {
    handleMessage("OnTouchDown", [this](const std::any& hit) {
        zb::Object* o = target();
        // Casting an any to the wrong type throws, so a message that carries no Vec3 is dropped
        // here.
        if (o && hit.type() == typeid(zb::Vec3))
            o->sendMessage("OnMouseDownCueMotor", std::any_cast<zb::Vec3>(hit));
    });
    handleMessage("OnTouchUp", [this](const std::any&) {
        if (zb::Object* o = target())
            o->sendMessage("OnMouseUpCueMotor");
    });
    handleMessage("OnTouchExit", [](const std::any&) { zb::log::info("CueStickMotor: touch exit"); });
}

zb::Object* CueStickMotor::target() {
    if (!controllerObject)
        controllerObject = engine().find("CueBall");
    return controllerObject;
}
