#pragma once
// The end of a match on the table scenes: on "FinishEvent" the solo drawings (congratulation and its
// line, the failure frame and writing) and the screen wipe; the solo coin flight from the prize to the
// balance; the two-player result stamp with its confetti. The table builders call it once the match
// displays exist.
#include "platform/core/math.h"
#include "platform/render/picture.h"

#include <string>

namespace zb {
class Engine;
class Object;
} // namespace zb
class GameController;

void addEndSequence(zb::Engine& engine, GameController& game, bool solo, zb::Vec3 tableCentre);

// A picture of one line of text inside a rounded frame (the result stamps): `colour` for both.
zb::PictureHandle framedTextPicture(const std::string& text, zb::Color colour, int pixelSize = 120);
