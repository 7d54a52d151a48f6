/*
 * Turns a card's suit and rank into its texts: the short label, the object name and the picture
 * path. The path is what FacePicture loads from while the card holds no picture, and the
 * comparisons give the hand order.
 */
#include "game/card.h"

#include "platform/render/resources.h"

#include <cctype>

namespace {
constexpr std::string_view kSuitNames[] = {"Diamonds", "Clubs", "Hearts", "Spades"};
}

std::string_view SuitName(Card::Suit suit) {
    auto i = static_cast<std::size_t>(suit);
    // A negative suit becomes a huge index here, so it also ends as "Unknown".
    return i < std::size(kSuitNames) ? kSuitNames[i] : std::string_view("Unknown");
}

Card::Card(Suit s, std::int32_t r, std::string_view picturePrefix)
    : suit(s), rank(r), picturePrefix_(picturePrefix) {}

zb::PictureHandle Card::FacePicture() const {
    return sprite ? sprite : zb::Resources::load(PicturePath(picturePrefix_));
}

std::string Card::ToString() const {
    switch (rank) {
    case 11:
        return "J";
    case 12:
        return "Q";
    case 13:
        return "K";
    default:
        return std::to_string(rank);
    }
}

std::string Card::ObjectName() const {
    return std::to_string(rank) + std::string(SuitName(suit));
}

std::string Card::PicturePath(std::string_view prefix) const {
    std::string suitName(SuitName(suit));
    // tolower is undefined for negative char values, hence the unsigned cast.
    for (auto& c : suitName)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return std::string(prefix) + std::to_string(rank) + suitName;
}

bool operator<(const Card& a, const Card& b) {
    if (a.rank != b.rank)
        return a.rank < b.rank;
    return static_cast<int>(a.suit) < static_cast<int>(b.suit);
}

// Picture and object are ignored, so two copies of one card are equal.
bool operator==(const Card& a, const Card& b) {
    return a.rank == b.rank && a.suit == b.suit;
}
