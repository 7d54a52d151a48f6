/*
 * Switches the clock's colon on and off by the sign of one counter, showTime, and includes the
 * digits once the timer has stopped running.
 */
#include "match/solo_timeblinker.h"

#include "match/solo_game_timer.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

void Solo_Timeblinker::awake() {
    if (!timer)
        timer = object().getComponent<Solo_GameTimer>();
}

void Solo_Timeblinker::update() {
    showTime -= engine().time().deltaTime;
    bool stopped = timer && !timer->timerIsRunning;
    auto setShown = [](zb::Object* o, bool shown) {
        if (o)
            o->setActive(shown);
    };
    if (showTime <= 0) {
        setShown(dotsdigit, false);
        if (stopped) {
            setShown(timemindigit, false);
            setShown(timesecdigit, false);
        }
        // The counter falls from 4 to -2 before it jumps back, so a cycle lasts about 6 s: 4 above
        // zero and 2 below.
        if (showTime <= hideTime)
            showTime = 4;
    } else {
        setShown(dotsdigit, true);
        if (stopped) {
            setShown(timemindigit, true);
            setShown(timesecdigit, true);
        }
    }
}
