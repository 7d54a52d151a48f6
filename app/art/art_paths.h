#pragma once
// Resource paths of every generated picture. The card, cue and avatar paths are the game's own
// ("Cards_Image/1diamonds", "Cues/Dragon/cue21", "Avatars/avatar7"); the rest are this art set's names,
// for the scenes to use.
#include <string>
#include <vector>

namespace zb::art {

// rank 1..13; suit 0 Diamonds, 1 Clubs, 2 Hearts, 3 Spades (the game's suit numbering).
std::string cardFacePath(int rank, int suit);
inline const std::string kJokerFacePath = "Cards_Image/joker";
std::string cardBackPath(int cardBackNumber);   // "Cards_Back/back0"
std::string middlePackPath(int cardBackNumber); // "Cards_Back/deck0"
std::string ballIconPath(int number);           // "Balls/ball7": flat icon, 0 = cue ball
std::string ballLabelPath(int number);          // "Balls/label7": the disc label for the ball renderer
std::string ballMapPath(int number);            // "Balls/map14": wrap-around face (jokers 14 and 15)
std::string tablePath(int tableNumber);         // "Tables/table0"
// The cue picture as the game names it: dragon cues (above 20) under "Cues/Dragon/", others "Cues/Standard/".
std::string cuePath(int index);
std::string avatarPath(int index); // "Avatars/avatar7"
inline const std::string kCoinIconPath = "Icons/coin";
inline const std::string kCashIconPath = "Icons/cash";
inline const std::string kAppIconPath = "Icons/app";  // the window's and the desktop menu's icon
std::string foulPath(int redCardsImgIndex);           // "Fouls/foul0" .. "Fouls/foul3"
std::string badgePath(int place);                     // "Badges/first", "Badges/second", "Badges/third"
std::string uiPiecePath(const std::string& name);     // "UI/panel", ...
std::string roundedCornersPath(int radius);           // "UI/round12": see drawRoundedCorners
std::string menuPicturePath(const std::string& name); // "Menus/backdrop", "Menus/logo", ...

// Every picture of the set, grouped as the gallery and the contact sheet show them.
std::vector<std::string> allArtPaths();

} // namespace zb::art
