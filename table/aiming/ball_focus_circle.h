#pragma once
// A hint ring on a ball the player may pot (a rank of the hand, or a joker while the joker card lies face
// up). While a shot may be aimed the ring shows for 10 seconds, then pauses for 15; a hint button holds it
// on. Each ball carries one.
#include "platform/core/component.h"

#include <string>

namespace zb {
class Object;
}
class LockZPosition;

class BallFocusCircle : public zb::Component {
public:
    zb::Object* ringTemplate = nullptr; // scene data
    zb::Object* ring = nullptr;         // its copy on this ball
    zb::Object* anim = nullptr;         // the ring's animated object (the ring itself when unset)
    std::string animName = "circle_half_rotating_fading";
    LockZPosition* script = nullptr;
    float secsToNext = 10;
    int ballNumber = 0;
    bool hasHpress = false; // a hint button holds the ring on
    bool isSoloplaying = false;

    void PressHashButton();
    void UnPressHashButton();
    void RingFocus();
    void UnRingFoucs();
    // Releases every ball's ring (the shot controller's hook at a turn's end).
    static void ReleaseAll(zb::Engine& engine);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    [[nodiscard]] bool ballInPlay() const;
    void showRing();
    bool playing_ = false;
};
