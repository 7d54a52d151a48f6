/*
 * Raises one click signal for pointer clicks and for press().
 */
#include "platform/ui/button.h"

namespace zb {

void Button::onClicked(const PointerEvent&) {
    onClick_.invoke();
}

bool Button::press() {
    if (!isInteractable())
        return false;
    onClick_.invoke();
    return true;
}

} // namespace zb
