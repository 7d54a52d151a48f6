#pragma once
// On each joker card: turns the card over by 180 degrees about its vertical axis. The caller sets `Face`
// to the side that will show; Flip itself only turns.
#include "platform/core/component.h"

class JokerFlip : public zb::Component {
public:
    float flipTime = 0.5f; // seconds of one turn
    bool Face = false;     // the joker face is showing
    void Flip();
    bool flipping() const { return flipping_; }
    // Turns started so far (tests).
    int flips = 0;

protected:
    void update() override;

private:
    bool flipping_ = false;
    float t_ = 0;
    float start_ = 0;
};
