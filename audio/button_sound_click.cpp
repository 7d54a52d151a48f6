/*
 * Gives the base class's click handler its fallback clip from the master.
 */
#include "audio/button_sound_click.h"

#include "audio/sound_master.h"

zb::AudioClipPtr ButtonSoundClick::defaultClip(const SoundMaster& master) const {
    return master.buttonClick;
}
