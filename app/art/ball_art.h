#pragma once
// Pool-ball pictures: a flat lit icon per ball for the interface, the number labels the table's ball
// renderer puts on its number discs, and full wrap-around faces for the two joker balls.
//
// Ball numbers: 0 the cue ball, 1 to 13 the card ranks ace to king (9 to 13 striped), 14 and 15 the jokers.
#include "app/art/pixmap.h"

#include <string>

namespace zb::art {

inline constexpr int kBallIconSize = 128;
inline constexpr int kBallLabelSize = 96;
inline constexpr int kBallMapWidth = 512;
inline constexpr int kBallMapHeight = 256;

bool isStripedBall(int number);
bool isJokerBall(int number);
// The text on a ball's disc: "A", "2" ... "10", "J", "Q", "K"; empty for the cue ball and the jokers,
// whose discs carry a symbol instead.
std::string ballLabelText(int number);

Pixmap drawBallIcon(int number);
// Dark ink (or the joker's symbol) on a clear square, sized to sit inside a number disc.
Pixmap drawBallLabel(int number);
// Equirectangular face (longitude -180..180 across, latitude +90 at the top; longitude 0 faces the viewer):
// used for the jokers, whose harlequin patterns cannot be made from a body colour and a band.
Pixmap drawBallMap(int number);

} // namespace zb::art
