#pragma once
// The sound card through SDL2_mixer (44.1 kHz, 16-bit stereo requested; clips are converted to whatever
// the device settles on). Only one can be open at a time, as SDL2_mixer is process-wide.
#include "platform/audio/audio_device.h"

#include <memory>
#include <string>

namespace zb {

// Nullptr, with the reason in `error`, when there is no usable device (no driver, no card, already open).
std::unique_ptr<AudioDevice> openMixerAudioDevice(std::string& error);

} // namespace zb
