#pragma once
// A pressable widget: onClick is raised by a click (press and release over it) while it is interactable.
#include "platform/core/signal.h"
#include "platform/ui/selectable.h"

namespace zb {

class Button : public Selectable {
public:
    Signal<>& onClick() { return onClick_; }
    // A click from code (scripts, keyboard shortcuts): raised only when interactable, like a touch.
    bool press();

protected:
    void onClicked(const PointerEvent&) override;

private:
    Signal<> onClick_;
};

} // namespace zb
