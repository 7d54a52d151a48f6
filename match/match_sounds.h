#pragma once
// The match's sound effects through the game's sound component. The `then` notification always comes:
// from the clip's end, or at once when there is no sound component (a headless table), so the end-of-match
// chains go on whatever the sound does.
#include "audio/sound_controller.h"

#include <functional>

namespace MatchSounds {

using Play = void (SoundController::*)(float, SoundController::CallBack);

inline void PlayThen(Play play, std::function<void()> then = {}) {
    if (SoundController* s = SoundController::Instance) {
        (s->*play)(0, std::move(then));
        return;
    }
    if (then)
        then();
}

} // namespace MatchSounds
