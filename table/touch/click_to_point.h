#pragma once
// The tap detector: a short, motionless tap on the table (held more than 0.1 s and less than 0.5 s, lifted
// where it went down) turns the cue toward the tapped point (GameController.TouchToGo). Taps are ignored
// while the spin selector is open (`touchPointactive` false).
#include "platform/core/component.h"
#include "table/touch/touch_rules.h"

namespace zb {
class Camera;
}

class ClickToPoint : public zb::Component, public touch::TapState {
public:
    // Cleared while the spin selector is open, set when it closes (and when a detector is created).
    static inline bool touchPointactive = true;
    // Layers of the tap area.
    int layerMask = 0;
    // The camera whose rays are cast; the main camera when unset.
    zb::Camera* tapCamera = nullptr;
    // Taps that turned the cue (tests and tools).
    int taps = 0;

protected:
    void awake() override;
    void update() override;

private:
    void turnCue();
};
