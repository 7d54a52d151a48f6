/*
 * Turns each reported touch phase into a short text with the finger id, provided a label is set.
 */
#include "table/touch/touch_manager.h"

#include "platform/render/text_label.h"

#include <string>

void TouchManager::noteTouch(zb::TouchPhase phase, int fingerId) {
    if (!texttest)
        return;
    const char* what = nullptr;
    switch (phase) {
    case zb::TouchPhase::Began:
        what = "Touch Down: ";
        break;
    case zb::TouchPhase::Ended:
        what = "Touch Up: ";
        break;
    case zb::TouchPhase::Cancelled:
        what = "Touch Cancel: ";
        break;
    case zb::TouchPhase::Moved:
        what = "Touch Move: ";
        break;
    // Leaves the text null, so a finger held still does not overwrite the last phase shown.
    case zb::TouchPhase::Stationary:
        break;
    }
    if (what)
        texttest->setText(what + std::to_string(fingerId));
}
