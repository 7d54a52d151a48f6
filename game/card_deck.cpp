/*
 * Stores cards in order and carries out the operations on them: building suits, drawing at random,
 * searching, sorting and striking a rank. Cards are copied by value, but copies share the pointer
 * to one on-screen object, so removing a card and destroying its object are separate steps. A
 * strike does both, and also informs the match and leaves a grey copy behind.
 */
#include "game/card_deck.h"

#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <climits>

namespace {
constexpr zb::Color kGreyTint{0.5f, 0.5f, 0.5f, 1};
// A grey copy flies above the hand before it settles into its slot.
constexpr int kCopyFlightOrder = 20;

zb::SpriteRenderer* faceOf(const Card& card) {
    return card.cardObject ? card.cardObject->getComponent<zb::SpriteRenderer>() : nullptr;
}
} // namespace

CardDeck::CardDeck(const std::vector<NetworkCard>& compact) {
    cards.reserve(compact.size());
    // Each card only stores the path prefix here; its picture is loaded when FacePicture is first
    // asked for it.
    for (const auto& nc : compact)
        cards.emplace_back(static_cast<Card::Suit>(nc.suit), static_cast<std::int32_t>(nc.rank),
                           cardsfilepath);
}

void CardDeck::Add(const Card& card) {
    cards.push_back(card);
}

void CardDeck::Clear() {
    cards.clear();
}

std::int32_t CardDeck::Count() const {
    return static_cast<std::int32_t>(cards.size());
}

std::vector<Card>& CardDeck::GetList() {
    return cards;
}

Card& CardDeck::GetByIndex(int index) {
    // The assert is gone in builds with NDEBUG, so the caller must guarantee the range itself.
    assert(index >= 0 && index < Count());
    return cards[static_cast<std::size_t>(index)];
}

void CardDeck::RemoveByIndex(int index) {
    assert(index >= 0 && index < Count());
    cards.erase(cards.begin() + index);
}

std::vector<Card> CardDeck::GetByNumber(int rank) const {
    std::vector<Card> out;
    for (const auto& c : cards)
        if (c.rank == rank)
            out.push_back(c);
    return out;
}

bool CardDeck::Contian(int rank) const {
    return std::any_of(cards.begin(), cards.end(), [rank](const Card& c) { return c.rank == rank; });
}

std::vector<int> CardDeck::GetListNumber() const {
    std::vector<int> out;
    // Ranks 5, 9, 5, 2 give 5, 9, 2.
    for (const auto& c : cards)
        if (std::find(out.begin(), out.end(), c.rank) == out.end())
            out.push_back(c.rank);
    return out;
}

int CardDeck::GetHighestRank() const {
    int best = INT_MIN;
    for (const auto& c : cards)
        best = std::max(best, c.rank);
    return best;
}

float CardDeck::GetHighestPostX() const {
    // The start value is -FLT_MAX because FLT_MIN is the smallest positive float and would hide
    // negative positions.
    float best = -FLT_MAX;
    for (const auto& c : cards)
        if (c.cardObject)
            best = std::max(best, c.cardObject->position().x);
    return best;
}

float CardDeck::GetLowestPostX() const {
    float best = FLT_MAX;
    for (const auto& c : cards)
        if (c.cardObject)
            best = std::min(best, c.cardObject->position().x);
    return best;
}

int CardDeck::GetHighestLayer() const {
    int best = INT_MIN;
    for (const auto& c : cards)
        if (auto* face = faceOf(c))
            best = std::max(best, face->sortingOrder());
    return best;
}

void CardDeck::AddSuitToDeck(Card::Suit suit) {
    const auto& potted = GameManager::Instance().CurrentPottedBalls;
    // With ranks 3 and 8 potted each suit adds 11 cards, so a pack of four suits holds 44.
    for (int rank = 1; rank <= 13; ++rank)
        if (std::find(potted.begin(), potted.end(), rank) == potted.end())
            cards.emplace_back(suit, rank, cardsfilepath);
}

std::optional<Card> CardDeck::RandomCardFromMainDeck(bool removeFromDeck) {
    // An empty deck has nothing to pick from (every rank potted before a red card): no card then.
    if (cards.empty())
        return std::nullopt;
    // Count() has to be an exclusive upper bound, or the index could point one past the last card.
    int index = zb::random::range(0, Count());
    // Taken as a copy, because the removal below shifts later cards into this place and a
    // reference would then show another card.
    Card card = cards[static_cast<std::size_t>(index)];
    if (removeFromDeck)
        RemoveByIndex(index);
    return card;
}

Card CardDeck::SpecificCardFromMainDeck(bool removeFromDeck, int index) {
    Card card = GetByIndex(index);
    if (removeFromDeck)
        RemoveByIndex(index);
    return card;
}

void CardDeck::PassCardsFromDeckToDeck(CardDeck& source, CardDeck& target, int amount) {
    // Each draw is random, so the source needs no shuffling beforehand.
    for (int i = 0; i < amount; ++i) {
        auto card = source.RandomCardFromMainDeck(true);
        if (!card)
            return;
        target.Add(*card);
    }
}

void CardDeck::PassCardNoToDeckNo(CardDeck& source, CardDeck& target, int index) {
    target.Add(source.SpecificCardFromMainDeck(true, index));
}

std::vector<NetworkCard> CardDeck::DeckToNetworkCardArray() const {
    std::vector<NetworkCard> out;
    out.reserve(cards.size());
    // Suits 0 to 3 and ranks 1 to 13 fit into one byte each.
    for (const auto& c : cards)
        out.push_back({static_cast<std::uint8_t>(c.suit), static_cast<std::uint8_t>(c.rank)});
    return out;
}

bool CardDeck::RemoveAllCardsByRank(int rank, bool destroyGO) {
    bool removed = false;
    // The index advances only past a card that stays. Removing rank 7 from 4, 7, 7, 9 erases at
    // index 1 twice, since the second 7 slides into the freed place.
    for (std::size_t i = 0; i < cards.size();) {
        if (cards[i].rank != rank) {
            ++i;
            continue;
        }
        if (destroyGO && cards[i].cardObject) {
            // The table must drop its pointers while the object still exists; it would otherwise
            // keep them after the destroy.
            if (auto* table = CardsManager::Instance)
                table->ForgetCardObject(*cards[i].cardObject);
            cards[i].cardObject->engine().destroy(*cards[i].cardObject);
        }
        cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    return removed;
}

bool CardDeck::RemoveAllCardsByRank(int rank, bool right, bool destroyGO) {
    bool removed = false;
    CardsManager* table = CardsManager::Instance;
    CardsMatchHooks* match = table ? table->MatchHooks() : nullptr;
    for (std::size_t i = 0; i < cards.size();) {
        if (cards[i].rank != rank) {
            ++i;
            continue;
        }
        if (destroyGO && cards[i].cardObject) {
            if (match) {
                // On the solo table the Solo flag decides and `right` is not looked at.
                if (GameManager::Instance().Solo)
                    match->UpdateDroppedCount();
                else if (right)
                    match->R_UpdateLeftCount(false, true);
                else
                    match->L_UpdateLeftCount(false, true);
            }
            // The copy comes before the destroy because it starts from the struck object's
            // position. Cards without an object are removed silently, with no counter change, copy
            // or sound.
            CopyCard(cards[i], right);
            if (table) {
                table->AudioDropBallsCardPlay();
                table->ForgetCardObject(*cards[i].cardObject);
            }
            cards[i].cardObject->engine().destroy(*cards[i].cardObject);
        }
        cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    // Refreshed even when nothing was struck.
    cardsCount = Count();
    return removed;
}

void CardDeck::CopyCard(const Card& card, bool right) {
    if (!card.cardObject)
        return;
    zb::Engine& engine = card.cardObject->engine();
    CardsManager* table = CardsManager::Instance;

    zb::Object& copy = engine.createObject(card.ObjectName());
    copy.setPosition(card.cardObject->position());
    auto& face = copy.addComponent<zb::SpriteRenderer>();
    face.setPicture(card.FacePicture());
    face.setSize(table ? table->cardSize : CardsManager::kCardSize);
    face.setSortingOrder(kCopyFlightOrder);

    zb::Vec3 anchor;
    if (table)
        anchor = GameManager::Instance().Solo ? table->SoloDropTemp
                 : right                      ? table->R_DropTemp
                                              : table->L_DropTemp;
    // The number of copies already lying in the row selects the slot. The third copy has n = 2, so
    // it flies to anchor.x + 0.5 and settles at drawing order 3.
    const int n = static_cast<int>(CopyList.size());
    const zb::Vec3 slot{anchor.x + kDropRowStep * float(n), kDropRowY, kDropRowZ};
    auto* renderer = &face;
    // The callback runs after this method has returned, so it captures the renderer pointer and n
    // by value.
    engine.tweens().move(copy, slot, kCopyMoveSeconds).setOnComplete([renderer, n] {
        renderer->setSortingOrder(n + 1);
        renderer->setColor(kGreyTint);
    });
    // Appending at once, not on arrival, gives the next struck card its own slot even while this
    // copy is still flying.
    CopyList.push_back(&copy);
}

void CardDeck::Sort() {
    std::stable_sort(cards.begin(), cards.end());
}
