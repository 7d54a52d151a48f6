#pragma once
// The waiting indicator of the start-up screens: a row of dots that fills and empties while it is shown.
#include "platform/core/component.h"

namespace zb {
class UiText;
}

class WaitingDots : public zb::Component {
public:
    zb::UiText* dots = nullptr;
    float stepSeconds = 0.35f;

protected:
    void onEnable() override;

private:
    zb::Routine cycle();
};
