/*
 * Coroutines that fade a canvas group by adding or subtracting the frame time each frame,
 * switching its input flags around the fade.
 */
#include "match/menu_fade.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"

#include <algorithm>

namespace MenuFade {

zb::Routine In(zb::CanvasGroup* group, std::function<void()> done) {
    if (group) {
        group->object().setActive(true);
        group->setAlpha(0);
        group->setInteractable(false);
        // Raycasts are blocked from the start, although the group becomes interactable only once
        // opaque.
        group->setBlocksRaycasts(true);
        while (group->alpha() < 1) {
            co_await zb::nextFrame();
            group->setAlpha(std::min(1.0f, group->alpha() + group->engine().time().deltaTime));
        }
        group->setInteractable(true);
    }
    // A null group skips the fade, but `done` still runs.
    if (done)
        done();
}

zb::Routine Out(zb::CanvasGroup* group) {
    if (!group)
        co_return;
    group->setInteractable(false);
    group->setBlocksRaycasts(false);
    // Starts from the current alpha, so a half-faded group takes half the time.
    while (group->alpha() > 0) {
        co_await zb::nextFrame();
        group->setAlpha(std::max(0.0f, group->alpha() - group->engine().time().deltaTime));
    }
}

} // namespace MenuFade
