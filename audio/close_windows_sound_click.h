#pragma once
// The click sound of a button that closes a window (the sound master's `closeWindow` unless `clickSound` is
// set).
#include "audio/button_sound_base.h"

class CloseWindowsSoundClick : public ButtonSoundBase {
protected:
    zb::AudioClipPtr defaultClip(const SoundMaster& master) const override;
};
