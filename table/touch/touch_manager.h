#pragma once
// The touch dispatcher's twin with a debug read-out: it also writes the last touch phase and finger id
// ("Touch Down: 0", "Touch Up: 0", "Touch Cancel: 0", "Touch Move: 0") into `texttest`.
#include "table/touch/touch_controller.h"

namespace zb {
class TextLabel;
}

class TouchManager : public TouchController {
public:
    zb::TextLabel* texttest = nullptr;

protected:
    void noteTouch(zb::TouchPhase phase, int fingerId) override;
};
