#include "audio/sound_object.h"

#include "platform/core/engine.h"

SoundController& createSoundObject(zb::Engine& engine, const SoundClips& clips) {
    if (SoundController::Instance)
        return *SoundController::Instance;
    // Made inactive so the clips are in place when it wakes, as a scene's values are.
    auto& object = engine.createObject("SoundManager");
    object.setActive(false);
    auto& sound = object.addComponent<SoundController>();
    clips.assignTo(sound);
    object.setActive(true);
    return sound;
}
