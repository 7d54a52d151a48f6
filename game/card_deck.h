#pragma once
// An ordered collection of cards: the pack, a hand, or the one-card red-card deck. A hand also keeps the
// grey copies of its struck cards lying in its drop row.
#include "game/card.h"
#include "game/network_card.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zb {
class Object;
}

class CardDeck {
public:
    // Height of the drop rows and the distance between two grey copies in a row.
    static constexpr float kDropRowY = 2.336f;
    static constexpr float kDropRowStep = 0.25f;
    static constexpr float kDropRowZ = -1.0f;
    // How long a grey copy takes to reach its drop-row slot.
    static constexpr float kCopyMoveSeconds = 0.5f;

    CardDeck() = default;
    // One card per entry, in order, each with its picture loaded by path.
    explicit CardDeck(const std::vector<NetworkCard>& compact);

    std::vector<Card> cards;
    // Grey copies of struck cards in this hand's drop row, oldest first.
    std::vector<zb::Object*> CopyList;
    std::string cardsfilepath = Card::kCardsFilePath;
    // Cards left after the last strike (set by the strike only).
    std::int32_t cardsCount = 0;

    void Add(const Card& card);
    void Clear();
    std::int32_t Count() const;
    // The live list itself.
    std::vector<Card>& GetList();
    // Positions are not checked: callers pass valid ones.
    Card& GetByIndex(int index);
    void RemoveByIndex(int index);
    // Every card of the rank, in deck order (a new list).
    [[nodiscard]] std::vector<Card> GetByNumber(int rank) const;
    [[nodiscard]] bool Contian(int rank) const;
    // The distinct ranks present, in order of first appearance.
    [[nodiscard]] std::vector<int> GetListNumber() const;
    // Highest rank; the least 32-bit integer when empty.
    [[nodiscard]] int GetHighestRank() const;
    // Largest / smallest horizontal position of the cards' objects; -FLT_MAX / FLT_MAX when there is none.
    [[nodiscard]] float GetHighestPostX() const;
    [[nodiscard]] float GetLowestPostX() const;
    // Largest drawing order of the cards' objects; the least 32-bit integer when there is none.
    [[nodiscard]] int GetHighestLayer() const;
    // Appends ranks 1..13 of the suit, skipping every rank in GameManager's CurrentPottedBalls.
    void AddSuitToDeck(Card::Suit suit);
    // A uniformly chosen card, removed if asked; none when the deck is empty.
    [[nodiscard]] std::optional<Card> RandomCardFromMainDeck(bool removeFromDeck);
    [[nodiscard]] Card SpecificCardFromMainDeck(bool removeFromDeck, int index);
    // `amount` times a random card out of `source` onto the end of `target` (stops when `source` runs out).
    static void PassCardsFromDeckToDeck(CardDeck& source, CardDeck& target, int amount);
    static void PassCardNoToDeckNo(CardDeck& source, CardDeck& target, int index);
    [[nodiscard]] std::vector<NetworkCard> DeckToNetworkCardArray() const;
    // Removes every card of the rank, destroying their objects if asked; true if any was removed.
    bool RemoveAllCardsByRank(int rank, bool destroyGO);
    // The strike of a rank from a hand (solo, or the left or right hand as `right` says): each struck card
    // with an object lowers its counter, leaves a grey copy in the drop row, plays the card-drop sound and
    // loses its object. Sets cardsCount; true if any card was removed.
    bool RemoveAllCardsByRank(int rank, bool right, bool destroyGO);
    // The grey copy of a struck card, sent to its drop row's next slot and appended to CopyList.
    void CopyCard(const Card& card, bool right);
    // Hand order (rank, then suit); stable.
    void Sort();
};
