#pragma once
// Cue pictures, lying horizontally with the tip at the right edge and the cue's axis along the picture's
// middle row. Standard cues 0 to 9 (0 is the plain house cue), dragon cues 21 to 25.
#include "app/art/pixmap.h"

namespace zb::art {

inline constexpr int kCueWidth = 1024;
inline constexpr int kCueHeight = 40;

bool isDragonCue(int index);
// True for the cue numbers that have a picture: 0 to 9 and 21 to 25.
bool hasCuePicture(int index);
// An empty pixmap for numbers without a picture.
Pixmap drawCue(int index);

} // namespace zb::art
