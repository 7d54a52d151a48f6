#include "audio/audio_on_off.h"

#include "audio/sound_master.h"
#include "platform/ui/toggle.h"

void AudioOnOff::start() {
    SoundMaster* master = SoundMaster::Instance;
    if (!master)
        return;
    if (musicToggle) {
        musicToggle->setIsOn(master->MusicOn(), false);
        musicListener_ = musicToggle->onValueChanged().addListener([](bool) {
            if (auto* m = SoundMaster::Instance)
                m->SetMusic(!m->MusicOn());
        });
    }
    if (soundToggle) {
        soundToggle->setIsOn(master->SoundOn(), false);
        soundListener_ = soundToggle->onValueChanged().addListener([](bool) {
            if (auto* m = SoundMaster::Instance)
                m->SetSound(!m->SoundOn());
        });
    }
}

void AudioOnOff::onDestroy() {
    // The switches may live on after this component (other objects, destroyed later).
    if (musicToggle && musicListener_ != 0 && !musicToggle->isDestroyed())
        musicToggle->onValueChanged().removeListener(musicListener_);
    if (soundToggle && soundListener_ != 0 && !soundToggle->isDestroyed())
        soundToggle->onValueChanged().removeListener(soundListener_);
}
