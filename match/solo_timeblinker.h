#pragma once
// Blinks the solo clock's colon (4 s shown, 2 s hidden); once the clock has run out the whole display
// blinks in the same rhythm.
#include "platform/core/component.h"

namespace zb {
class Object;
}
class Solo_GameTimer;

class Solo_Timeblinker : public zb::Component {
public:
    float showTime = 4;
    float hideTime = -2;
    zb::Object* timemindigit = nullptr;
    zb::Object* timesecdigit = nullptr;
    zb::Object* dotsdigit = nullptr;
    Solo_GameTimer* timer = nullptr; // the clock on the same display

protected:
    void awake() override;
    void update() override;
};
