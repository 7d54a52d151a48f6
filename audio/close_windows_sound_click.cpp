/*
 * Supplies the sound master's window-closing clip as this button's default.
 */
#include "audio/close_windows_sound_click.h"

#include "audio/sound_master.h"

zb::AudioClipPtr CloseWindowsSoundClick::defaultClip(const SoundMaster& master) const {
    return master.closeWindow;
}
