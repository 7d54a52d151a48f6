#pragma once
// Makes the process's sound object, "SoundManager", with the synthesized clips, as the first scene does.
// It outlives scene changes; when one exists already it is returned instead.
#include "audio/clips/sound_clips.h"
#include "audio/sound_controller.h"

namespace zb {
class Engine;
}

SoundController& createSoundObject(zb::Engine& engine, const SoundClips& clips = SoundClips::shared());
