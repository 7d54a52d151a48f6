#pragma once
// The two colours of the spin selector's button: its normal colour and the one it takes while the
// selector is open.
#include "platform/core/component.h"
#include "platform/core/math.h"

class MenuColorController : public zb::Component {
public:
    zb::Color defaultcolor = zb::Color::white();
    zb::Color customcolor = zb::Color::rgba8(255, 214, 90);

    // Paints the button's picture (a sprite or an interface image on the same object).
    void Paint(zb::Object* button, zb::Color color) const;
};
