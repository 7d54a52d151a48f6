#pragma once
// 16-bit PCM WAV files: written to check synthesized clips by ear or by tool, read back by the tests.
#include "platform/audio/audio_clip.h"

#include <string>

namespace zb {

[[nodiscard]] bool writeWav(const std::string& path, const AudioClip& clip);
// Nullptr when the file is missing or not 16-bit PCM.
AudioClipPtr readWav(const std::string& path);

} // namespace zb
