#pragma once
// The colours every picture shares, so cards, balls, tables and the interface read as one game.
#include "app/art/paint.h"

namespace zb::art::palette {

inline const Color kCardPaper = hex(0xFCFBF7);
inline const Color kCardPaperShade = hex(0xEFEBE2);
inline const Color kCardEdge = hex(0xC9C2B5);
inline const Color kRed = hex(0xD22B32);
inline const Color kRedDark = hex(0x9C1620);
inline const Color kInk = hex(0x1E2430);
inline const Color kInkSoft = hex(0x3A4252);
inline const Color kGold = hex(0xF2B824);
inline const Color kGoldLight = hex(0xFFE27A);
inline const Color kGoldDark = hex(0xB07710);
inline const Color kSilver = hex(0xC9D1DB);
inline const Color kSilverDark = hex(0x7D8896);
inline const Color kBronze = hex(0xD08A4E);
inline const Color kBronzeDark = hex(0x8A5026);
inline const Color kNavy = hex(0x1B3F8F);
inline const Color kNavyDark = hex(0x0E2157);
inline const Color kWine = hex(0xA71D2C);
inline const Color kWineDark = hex(0x5E0C16);
inline const Color kCash = hex(0x2FAE5B);
inline const Color kCashDark = hex(0x1A7339);
inline const Color kWhite = hex(0xFFFFFF);
inline const Color kShadow = Color(0.05f, 0.04f, 0.08f, 0.45f);

// Pool-ball colours by number (1 to 8, then the stripes 9 to 15 reuse 1 to 7).
Color ballColor(int number);

} // namespace zb::art::palette
