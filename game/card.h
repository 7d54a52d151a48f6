#pragma once
// One playing card: suit, rank 1 (ace) to 13 (king), its face picture and, once made, its on-screen object.
#include "platform/render/picture.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zb {
class Object;
}

class Card {
public:
    // The member names appear in picture paths (lower case) and object names (as written).
    enum class Suit : std::int32_t { Diamonds = 0, Clubs = 1, Hearts = 2, Spades = 3 };

    // Prefix of every card picture path.
    static inline const std::string kCardsFilePath = "Cards_Image/";

    Card() = default;
    // A card whose face picture is found by path (prefix + rank + suit in lower case). The picture is
    // loaded when the card is first shown, so a deck of 52 keeps no pixels of the cards it never shows.
    Card(Suit suit, std::int32_t rank, std::string_view picturePrefix = kCardsFilePath);

    // The face picture once the card has been shown (CreateCardGO), empty before.
    zb::PictureHandle sprite;
    Suit suit = Suit::Diamonds;
    std::int32_t rank = 0;
    // The card's object on the table (made by CardsManager::CreateCardGO); null before.
    zb::Object* cardObject = nullptr;

    // "J", "Q", "K" for 11 to 13, otherwise the rank in decimal ("1" for the ace).
    [[nodiscard]] std::string ToString() const;
    // Rank in decimal plus the suit's member name ("12Spades"): the name of the card's objects.
    [[nodiscard]] std::string ObjectName() const;
    // "Cards_Image/" + rank + the suit in lower case ("Cards_Image/12spades").
    [[nodiscard]] std::string PicturePath(std::string_view prefix = kCardsFilePath) const;
    // The face picture: `sprite` when loaded, otherwise loaded now from the card's path.
    [[nodiscard]] zb::PictureHandle FacePicture() const;

    // Hand order: lower rank first, then lower suit value. Equal rank and suit compare equal.
    friend bool operator<(const Card& a, const Card& b);
    friend bool operator==(const Card& a, const Card& b);

private:
    std::string picturePrefix_ = kCardsFilePath;
};

std::string_view SuitName(Card::Suit suit);
