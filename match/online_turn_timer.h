#pragma once
// The two-player turn clock: a draining ring for each side. A turn that runs out is a fault without a
// red card and passes the turn.
#include "platform/core/component.h"

namespace zb {
class Image;
}
class ShotTurnHooks;

class Online_TurnTimer : public zb::Component {
public:
    float TurnTime = 30;              // base seconds of a turn (a scene value)
    zb::Image* imageClock1 = nullptr; // the local player's ring
    zb::Image* imageClock2 = nullptr; // the opponent's ring
    int currentImage = 1;             // 1 the local player, 2 the opponent
    // Stopped until the first shot is readied, so the deal does not eat the first turn.
    bool stopTimer = true;
    bool timeSoundsStarted = false;
    ShotTurnHooks* CueController = nullptr; // the controller whose turn is timed
    // The rings' fill (kept here too, so the clock runs with or without ring pictures).
    float fill1 = 1, fill2 = 0;

    void resetTimers(int current);
    void StopTickingSound();
    // Seconds of the running side's turn.
    [[nodiscard]] float TurnLength(int side) const;

protected:
    void update() override;

private:
    void setFill(int side, float amount);
};
