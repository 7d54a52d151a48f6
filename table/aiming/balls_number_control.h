#pragma once
// The show-numbers button: while it is held every object ball on the table shows its rank label (and,
// while a shot may be aimed, its hint ring); letting go hides the labels and releases the rings. It
// also gives the shot controller its hook that hides every label when a turn is judged.
#include "platform/core/component.h"
#include "platform/input/pointer.h"

class BallsNumberControl : public zb::Component, public zb::PointerHandler {
public:
    static inline bool isMouseDown = false;
    int uiLayer = 5; // the button acts on the "UI" layer only

    void onPointerDown(const zb::PointerEvent&) override;
    void onPointerUp(const zb::PointerEvent&) override;
    // Hides every ball's label.
    static void HideAll(zb::Engine& engine);

protected:
    void start() override;
    void update() override;
    void onDisable() override;

private:
    void release();
};
