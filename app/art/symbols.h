#pragma once
// Emblems drawn as outlines in a unit box centred on the origin (about -1..1 each way, y down):
// the four suits and the small figures the court cards, jokers and icons share.
#include "app/art/path.h"

namespace zb::art {

enum class SuitShape { Diamonds, Clubs, Hearts, Spades };

Path suitPath(SuitShape suit);
bool suitIsRed(SuitShape suit);
// The suit's member name in lower case, as in the card picture paths ("diamonds").
const char* suitName(SuitShape suit);

Path crownPath(int points);   // a crown with `points` spikes, jewels on the tips
Path jesterHatPath(int lobe); // one lobe (0 left, 1 middle, 2 right) of a jester's hat
Path jesterBandPath();
Path crescentPath();
Path plumePath();     // a feather, for the jacks
Path lightningPath(); // for the dragon cues' emblem
Path questionMarkPath();
Path crossPath(float thickness); // an X
Path arrowDownPath();

// The tangent point on a circle seen from an outside point (the side picked by `left`).
Vec2 tangentPoint(Vec2 center, float radius, Vec2 from, bool left);

} // namespace zb::art
