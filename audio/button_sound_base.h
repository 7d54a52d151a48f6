#pragma once
// What the three button sound components share: on creation they hook a click handler onto the button on
// their object (once: an earlier hook is removed first); a click plays `clickSound` when set, else the
// sound master's clip for that kind of button, as a one-shot with no delay.
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/signal.h"

class SoundMaster;

class ButtonSoundBase : public zb::Component {
public:
    ButtonSoundBase() = default;
    // A copy hooks onto its own button when it wakes.
    ButtonSoundBase(const ButtonSoundBase& other) : zb::Component(other), clickSound(other.clickSound) {}

    // Optional clip of this button.
    zb::AudioClipPtr clickSound;

    // The click handler.
    void OnClick();

protected:
    void awake() override;
    // The sound master's clip played when `clickSound` is not set.
    virtual zb::AudioClipPtr defaultClip(const SoundMaster& master) const = 0;

private:
    zb::Connection click_;
};
