/*
 * Shows the sound master's settings on the switches before listening to them; without a master at
 * start, neither switch is connected.
 */
#include "audio/audio_on_off.h"

#include "audio/sound_master.h"
#include "platform/ui/toggle.h"

void AudioOnOff::start() {
    SoundMaster* master = SoundMaster::Instance;
    if (!master)
        return;
    if (musicToggle) {
        musicToggle->setIsOn(master->MusicOn(), false);
        // The master is looked up again at each flip, so one that has gone since is skipped.
        keepConnected(musicToggle->onValueChanged().connect([](bool) {
            if (auto* m = SoundMaster::Instance)
                m->SetMusic(!m->MusicOn());
        }));
    }
    if (soundToggle) {
        soundToggle->setIsOn(master->SoundOn(), false);
        keepConnected(soundToggle->onValueChanged().connect([](bool) {
            if (auto* m = SoundMaster::Instance)
                m->SetSound(!m->SoundOn());
        }));
    }
}
