/*
 * Sorts animation state names into showing, hiding or neither, and uses that answer as a fallback
 * for objects that cannot play the state. An inactive object is activated first, then an animator
 * that has the state takes over.
 */
#include "table/power/animator_states.h"

#include "platform/core/object.h"
#include "platform/ui/animator.h"

#include <array>

int AnimatorStateVisibility(std::string_view state) {
    static constexpr std::array<std::string_view, 4> shows{"MakeVisible", "CueSpinFade", "ChangeAlpha",
                                                           "AccuracyShow"};
    static constexpr std::array<std::string_view, 4> hides{"MakeHide", "CueSpinFadeOut",
                                                           "ChangeAlphaBackwards", "AccuracyHide"};
    // Names are compared whole, so a new state must be added to a list to get the fallback.
    for (auto s : shows)
        if (s == state)
            return 1;
    for (auto s : hides)
        if (s == state)
            return 0;
    return -1;
}

void PlayAnimatorState(zb::Object* object, std::string_view state) {
    if (!object)
        return;
    int visibility = AnimatorStateVisibility(state);
    // Showing: the object must be live for its animation to run at all.
    if (visibility == 1 && !object->activeSelf())
        object->setActive(true);
    if (auto* animator = object->getComponent<zb::Animator>(); animator && animator->hasState(state)) {
        animator->play(state);
        return;
    }
    // Reached when no animator has the state; otherwise the animation does the hiding.
    if (visibility == 0 && object->activeSelf())
        object->setActive(false);
}
