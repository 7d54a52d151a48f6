/*
 * Supplies the sound master's window-opening clip as this button's default.
 */
#include "audio/open_windows_sound_click.h"

#include "audio/sound_master.h"

zb::AudioClipPtr OpenWindowsSoundClick::defaultClip(const SoundMaster& master) const {
    return master.openWindow;
}
