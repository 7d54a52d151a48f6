#pragma once
// The click sound of a plain button (the sound master's `buttonClick` unless `clickSound` is set).
#include "audio/button_sound_base.h"

class ButtonSoundClick : public ButtonSoundBase {
protected:
    zb::AudioClipPtr defaultClip(const SoundMaster& master) const override;
};
