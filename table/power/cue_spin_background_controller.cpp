/*
 * Finds the box collider on its own object unless one is already assigned, and makes both switches
 * do nothing without one.
 */
#include "table/power/cue_spin_background_controller.h"

#include "platform/core/object.h"
#include "platform/physics/box_collider.h"

void CueSpinBackgroundController::awake() {
    if (!coll)
        coll = object().getComponent<zb::BoxCollider>();
}

void CueSpinBackgroundController::enableCollider() {
    if (coll)
        coll->setEnabled(true);
}

void CueSpinBackgroundController::disableCollider() {
    if (coll)
        coll->setEnabled(false);
}
