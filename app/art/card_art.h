#pragma once
// Playing-card pictures: the 52 faces, the joker, the two backs and the face-down packs that match them.
#include "app/art/pixmap.h"
#include "app/art/symbols.h"

namespace zb::art {

inline constexpr int kCardWidth = 200;
inline constexpr int kCardHeight = 280;
inline constexpr float kCardCornerRadius = 16;
// The face-down pack in the middle of the table is a little larger than one card (the stack's edges show).
inline constexpr int kPackWidth = 216;
inline constexpr int kPackHeight = 300;
// How many back designs there are (cardBackNumber runs from 0 to this minus one).
inline constexpr int kCardBackCount = 2;

// rank 1 (ace) to 13 (king).
Pixmap drawCardFace(int rank, SuitShape suit);
Pixmap drawJokerFace();
Pixmap drawCardBack(int design);
Pixmap drawMiddlePack(int design);
// The card text for a rank as the corner index shows it: "A", "2" ... "10", "J", "Q", "K".
const char* cardIndexText(int rank);

} // namespace zb::art
