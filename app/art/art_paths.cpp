/*
 * Builds the resource paths that drawArt in art_catalog.cpp takes apart again, and lists the set
 * for code that wants to go through all of it. The builders mostly join text without checking
 * ranges, so a number outside the set gives a well-formed path that drawArt answers with nullopt.
 * A change to a folder, stem or range has to be made in both places.
 */
#include "app/art/art_paths.h"

#include "app/art/avatar_art.h"
#include "app/art/card_art.h"
#include "app/art/symbols.h"
#include "app/art/table_art.h"

namespace zb::art {

std::string cardFacePath(int rank, int suit) {
    // The mask keeps the suit within the four shapes, so 5 becomes 1; the rank is not limited
    // here.
    return "Cards_Image/" + std::to_string(rank) + suitName(SuitShape(suit & 3));
}
std::string cardBackPath(int n) {
    return "Cards_Back/back" + std::to_string(n);
}
std::string middlePackPath(int n) {
    return "Cards_Back/deck" + std::to_string(n);
}
std::string ballIconPath(int n) {
    return "Balls/ball" + std::to_string(n);
}
std::string ballLabelPath(int n) {
    return "Balls/label" + std::to_string(n);
}
std::string ballMapPath(int n) {
    return "Balls/map" + std::to_string(n);
}
std::string tablePath(int n) {
    return "Tables/table" + std::to_string(n);
}
std::string cuePath(int index) {
    // Only the split at 20 is decided here: 12 gives "Cues/Standard/cue12", for which the catalog
    // has no drawing.
    return std::string(index > 20 ? "Cues/Dragon/" : "Cues/Standard/") + "cue" + std::to_string(index);
}
std::string avatarPath(int index) {
    return "Avatars/avatar" + std::to_string(index);
}
std::string foulPath(int i) {
    return "Fouls/foul" + std::to_string(i);
}
std::string badgePath(int place) {
    static const char* names[] = {"first", "second", "third"};
    // A place outside 1 to 3 gives "Badges/none", which drawArt refuses, instead of reading past
    // the names.
    return std::string("Badges/") + (place >= 1 && place <= 3 ? names[place - 1] : "none");
}
std::string uiPiecePath(const std::string& name) {
    return "UI/" + name;
}
std::string roundedCornersPath(int radius) {
    return "UI/round" + std::to_string(radius);
}
std::string menuPicturePath(const std::string& name) {
    return "Menus/" + name;
}

// The order of the pushes is the order in which pictures are shown, so a new group belongs where
// it should appear.
std::vector<std::string> allArtPaths() {
    std::vector<std::string> out;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            out.push_back(cardFacePath(rank, suit));
    out.push_back(kJokerFacePath);
    for (int n = 0; n < kCardBackCount; ++n)
        out.push_back(cardBackPath(n));
    for (int n = 0; n < kCardBackCount; ++n)
        out.push_back(middlePackPath(n));
    for (int n = 0; n <= 15; ++n)
        out.push_back(ballIconPath(n));
    for (int n = 1; n <= 15; ++n)
        out.push_back(ballLabelPath(n));
    // Only the two jokers have a wrap-around map, matching the range 14 to 15 in drawArt.
    out.push_back(ballMapPath(14));
    out.push_back(ballMapPath(15));
    for (int n = 0; n < kTableCount; ++n)
        out.push_back(tablePath(n));
    for (int i = 0; i <= 9; ++i)
        out.push_back(cuePath(i));
    // Starts at 21 because the numbers between the standard and the dragon cues have no picture.
    for (int i = 21; i <= 25; ++i)
        out.push_back(cuePath(i));
    for (int i = 0; i < kAvatarCount; ++i)
        out.push_back(avatarPath(i));
    out.push_back(kCoinIconPath);
    out.push_back(kCashIconPath);
    out.push_back(kAppIconPath);
    for (int i = 0; i < 4; ++i)
        out.push_back(foulPath(i));
    for (int p = 1; p <= 3; ++p)
        out.push_back(badgePath(p));
    // These names must be ones that drawUiPiece knows. The rounded corners are left out of the
    // list, although drawArt can make them for each radius up to its limit.
    for (const char* name : {"panel", "button", "buttongloss", "ring", "knob", "check", "slot", "white",
                             "glow", "arrow", "wrongball", "hand"})
        out.push_back(uiPiecePath(name));
    for (const char* name : {"backdrop", "logo", "solo", "duel"})
        out.push_back(menuPicturePath(name));
    return out;
}

} // namespace zb::art
