#pragma once
// On the spin selector's dimming overlay: its box collider, switched on and off by the scene's animations
// (on while the selector is open, so touches on the overlay do not reach the table).
#include "platform/core/component.h"

namespace zb {
class BoxCollider;
}

class CueSpinBackgroundController : public zb::Component {
public:
    zb::BoxCollider* coll = nullptr;

    void enableCollider();
    void disableCollider();

protected:
    void awake() override;
};
