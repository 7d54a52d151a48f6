/*
 * Draws random hands from a freshly built pack, records the ball list of each hand, and moves the
 * cards into the scene's CardsManager, which runs the deal. Each entry point first looks up that
 * manager and does nothing but log when the scene has none.
 */
#include "game/card_dealer.h"

#include "game/cards_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

#include <algorithm>

namespace {
CardsManager* table(const char* operation) {
    if (!CardsManager::Instance)
        zb::log::error(std::string("CardDealer.") + operation + ": no CardsManager in this scene");
    return CardsManager::Instance;
}

// One card from a fresh pack; an empty deck when every rank has been potted.
CardDeck drawRedCard() {
    // The pack is built anew rather than taken from the main deck, so the red card may equal one
    // already in a hand.
    CardDeck pack = CardDealer::BuildPack();
    CardDeck foul;
    CardDeck::PassCardsFromDeckToDeck(pack, foul, 1);
    return foul;
}
} // namespace

void CardDealer::awake() {
    // A rejected duplicate leaves here, before it could be kept across scene loads.
    if (!claimInstance())
        return;
    engine().dontDestroyOnLoad(object());
}

void CardDealer::onDestroy() {
    releaseInstance();
}

CardDeck CardDealer::BuildPack() {
    CardDeck pack;
    for (auto suit : {Card::Suit::Diamonds, Card::Suit::Clubs, Card::Suit::Hearts, Card::Suit::Spades})
        pack.AddSuitToDeck(suit);
    return pack;
}

void CardDealer::Solo_InitialDeck() {
    CardsManager* cards = table("Solo_InitialDeck");
    if (!cards)
        return;
    CardDeck pack = BuildPack();
    CardDeck solo;
    // The clamp gives at least one card and at most a full hand, whatever soloHandSize says.
    CardDeck::PassCardsFromDeckToDeck(pack, solo, std::clamp(soloHandSize, 1, CardsManager::kHandSize));
    // The ball list has to be made before the std::move below hands the cards away.
    soloDeckBalls = CardsManager::GenerateBallsNumberFromDeck(solo);
    cards->DealDeck_Solo(std::move(pack), std::move(solo));
}

void CardDealer::Bot_InitialDeck() {
    CardsManager* cards = table("Bot_InitialDeck");
    if (!cards)
        return;
    CardDeck pack = BuildPack();
    CardDeck left, right;
    CardDeck::PassCardsFromDeckToDeck(pack, left, CardsManager::kHandSize);
    CardDeck::PassCardsFromDeckToDeck(pack, right, CardsManager::kHandSize);
    leftDeckBalls = CardsManager::GenerateBallsNumberFromDeck(left);
    rightDeckBalls = CardsManager::GenerateBallsNumberFromDeck(right);
    cards->DealDeck_2V(std::move(pack), std::move(left), std::move(right));
}

void CardDealer::Solo_FaulDeck() {
    CardsManager* cards = table("Solo_FaulDeck");
    if (!cards)
        return;
    CardDeck foul = drawRedCard();
    soloDeckBalls = CardsManager::GenerateBallsNumberFromDeck(foul);
    cards->SolFaultDeck(std::move(foul));
}

void CardDealer::FaulDeck_2V() {
    CardsManager* cards = table("FaulDeck_2V");
    if (!cards)
        return;
    CardDeck foul = drawRedCard();
    auto* turn = cards->TurnHooks();
    // Without a turn partner the shooter counts as local, the same default FaultDeck2V uses, so
    // the list and the card go to the same side.
    const bool local = turn ? turn->IsLocalPlayer() : true;
    (local ? leftDeckBalls : rightDeckBalls) = CardsManager::GenerateBallsNumberFromDeck(foul);
    cards->FaultDeck2V(std::move(foul));
}
