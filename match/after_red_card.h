#pragma once
// The behaviour of the "RedCard" animation state: when the animator leaves that state the extra card of
// the foul is dealt, unless that foul was the fourth red card (then the match is already ending).
#include "platform/ui/animator.h"

namespace zb {
class Engine;
}

class AfterRedCard : public zb::StateBehaviour {
public:
    void onStateExit(zb::Animator& animator) override;
    // Finds the "Foul" object and deals the extra card.
    static void GiveAcard(zb::Engine& engine);
    // Whether the extra card is due: solo at most 3 red cards, two-player both sides at most 3.
    [[nodiscard]] static bool CardDue();
    static void GiveCardIfDue(zb::Engine& engine);
};
