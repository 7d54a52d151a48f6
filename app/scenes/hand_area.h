#pragma once
// The half disc beside the break marker in which the cue ball may be put down, drawn while the cue ball is
// in the player's hand (while the hand marker shows) and hidden otherwise.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace zb {
class Engine;
class Object;
} // namespace zb

class HandAreaDisplay : public zb::Component {
public:
    zb::Object* handMarker = nullptr; // shown while the cue ball is in hand
    zb::Object* area = nullptr;       // the drawn half disc

protected:
    void lateUpdate() override;
};

// Draws the half disc of `radius` on the side of smaller x of `breakPoint` and keeps it with `handMarker`.
HandAreaDisplay& addHandArea(zb::Engine& engine, zb::Vec3 breakPoint, float radius, zb::Object& handMarker);
