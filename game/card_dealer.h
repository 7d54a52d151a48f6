#pragma once
// The dealer: builds a fresh 52-card pack for every deal (without the ranks already potted in the match),
// deals the starting hands of each table and the extra card of a red card, records each hand's ball list
// and hands the cards to the table's CardsManager, which animates them. One per process: the first one
// made stays across scene loads and any later one removes itself.
#include "game/card_deck.h"
#include "game/destroy_ball.h"
#include "platform/core/component.h"
#include "platform/core/instance.h"

#include <vector>

class CardDealer : public zb::Component, public zb::FirstInstanceStays<CardDealer> {
public:
    // Ball lists of the hands dealt last (replaced at every deal).
    std::vector<DestroyBall> soloDeckBalls;
    std::vector<DestroyBall> leftDeckBalls;
    std::vector<DestroyBall> rightDeckBalls;
    // Cards of the solo hand (a tester's short match may deal fewer).
    int soloHandSize = 7;

    // Diamonds, clubs, hearts, spades, each ace to king, leaving out the potted ranks.
    [[nodiscard]] static CardDeck BuildPack();

    // Solo table start: 7 cards into the solo hand, the rest as the main deck; starts the deal.
    void Solo_InitialDeck();
    // Two-player table start: 7 cards to the left hand, then 7 to the right; starts the deal.
    void Bot_InitialDeck();
    // Solo red card: one card from a fresh pack (none when every rank is potted).
    void Solo_FaulDeck();
    // Two-player red card for the shooter (none when every rank is potted; the turn still changes).
    void FaulDeck_2V();

protected:
    void awake() override;
    void onDestroy() override;
};
