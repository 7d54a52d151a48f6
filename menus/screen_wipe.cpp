/*
 * Two coroutines that animate an image's fill one frame at a time, scaled by the frame's delta
 * time; the speed changes once at a threshold, and setting the counter to 6 is how a finished fill
 * leaves the loop early.
 */
#include "menus/screen_wipe.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace screen_wipe {

zb::Routine wipeOut(zb::Image* image, float w, float* wipeTime) {
    if (!image)
        co_return;
    float localTime = 0;
    // The counter lives in the caller's variable if one is given, so that variable must outlive
    // the routine.
    float& t = wipeTime ? *wipeTime : localTime;
    image->object().setActive(true);
    t = 0;
    co_await zb::seconds(1);
    while (t < w) {
        float dt = image->engine().time().deltaTime;
        if (image->fillAmount() != 0)
            t += dt;
        else
            t = 6;
        // With w = 5 a full image loses 1.0 per second down to 0.3, then 0.2 per second, about 2.2
        // seconds in total.
        float rate = image->fillAmount() >= 0.3f ? 5.0f : 1.0f;
        image->setFillAmount(image->fillAmount() - rate / w * dt);
        co_await zb::nextFrame();
    }
    image->object().setActive(false);
}

zb::Routine fillIn(zb::Image* image, float w) {
    if (!image)
        co_return;
    image->object().setActive(true);
    float t = 0;
    while (t < w) {
        float dt = image->engine().time().deltaTime;
        if (image->fillAmount() != 1)
            t += dt;
        else
            t = 6;
        float rate = image->fillAmount() >= 0.7f ? 1.0f : 10.0f;
        image->setFillAmount(image->fillAmount() + rate / w * dt);
        co_await zb::nextFrame();
    }
}

} // namespace screen_wipe
