#pragma once
// A pressable widget: onClick is raised by a click (press and release over it) while it is interactable.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace zb {

class Button : public Selectable {
public:
    UiEvent<>& onClick() { return onClick_; }
    // A click from code (scripts, keyboard shortcuts): raised only when interactable, like a touch.
    bool press();

protected:
    void onClicked(const PointerEvent&) override;

private:
    UiEvent<> onClick_;
};

} // namespace zb
