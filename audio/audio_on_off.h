#pragma once
// Binds the settings screen's two switches to the sound master: each shows the setting when the screen
// starts, and flipping one turns its setting over (the switch's own value is not used, so a switch that
// got out of step cannot store the opposite of what the player meant).
#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace zb {
class Toggle;
}

class AudioOnOff : public zb::Component {
public:
    zb::Toggle* musicToggle = nullptr;
    zb::Toggle* soundToggle = nullptr;

protected:
    void start() override;
};
