#pragma once
// The click sound of a button that opens a window (the sound master's `openWindow` unless `clickSound` is
// set).
#include "audio/button_sound_base.h"

class OpenWindowsSoundClick : public ButtonSoundBase {
protected:
    zb::AudioClipPtr defaultClip(const SoundMaster& master) const override;
};
