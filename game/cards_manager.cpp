/*
 * Runs the card side of a table: it takes over decks, turns them into on-screen objects and
 * animates deals, red cards, strikes and joker revokes. The longer flows are routines that wait
 * between steps, so a hand can change while one is suspended. Match, turn and sound partners are
 * optional, looked up when needed and skipped when absent. cardGOs lists the dealt objects for
 * cleanup, moves_ holds the last move of each card, and foulDeck carries a red card from its entry
 * method into its routine. A new deal begins by clearing the table.
 */
#include "game/cards_manager.h"

#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <string>

namespace {
constexpr float kCardDepth = -2;
constexpr zb::Vec3 kDealTurn{0, 0, 90}; // a dealt card starts turned about the view axis
constexpr zb::Vec3 kUpright{0, 0, 0};
constexpr float kLayoutSeconds = 0.5f;
constexpr float kTurnBackSeconds = 0.2f;
constexpr float kBackFadeSeconds = 0.6f;
constexpr float kFlipSeconds = 0.7f;       // two-player and red-card face turns
constexpr float kDealStepSeconds = 0.1f;   // between two cards of the two-player deal
constexpr float kSortPauseSeconds = 0.25f; // two-player deal, before the sort and before the jokers
constexpr float kShuffleDelay = 0.3f;      // the all-cards shuffle clip starts a little after the deal
constexpr float kSoloRedCardWait = 0.9f;
constexpr float kTwoPlayerRedCardWait = 1.5f;
constexpr float kRevokeFirstWait = 0.25f;
constexpr float kRevokeSecondWait = 2.5f;
// The left hand's red card is drawn above this order (a dealt hand uses 1 to 14).
constexpr int kLeftRedCardBase = 11;
constexpr float kRightRowShift = 0.21f; // the opponent's dealt row starts a little left of its anchor

zb::SpriteRenderer* faceOf(zb::Object& cardObject) {
    return cardObject.getComponent<zb::SpriteRenderer>();
}

zb::Object* backOf(zb::Object& cardObject) {
    return cardObject.findChild("BackCard");
}

zb::SpriteRenderer* backRendererOf(zb::Object& cardObject) {
    zb::Object* back = backOf(cardObject);
    return back ? back->getComponent<zb::SpriteRenderer>() : nullptr;
}

void setAlpha(zb::Object* o, float a) {
    if (!o)
        return;
    if (auto* r = o->getComponent<zb::SpriteRenderer>())
        r->setAlpha(a);
}

// A card that left the hand (struck) must not be touched again by a running sequence. Only the pointer
// values are compared; the object itself may already be gone.
bool holds(const CardDeck& hand, const zb::Object* cardObject) {
    return std::any_of(hand.cards.begin(), hand.cards.end(),
                       [cardObject](const Card& c) { return c.cardObject == cardObject; });
}

bool hasCardObjects(const CardDeck& hand) {
    return std::any_of(hand.cards.begin(), hand.cards.end(), [](const Card& c) { return c.cardObject; });
}

// A number outside the list is logged and gives an empty handle, so the caller goes on without
// that picture.
zb::PictureHandle pictureAt(const std::vector<zb::PictureHandle>& pictures, int index, const char* what) {
    if (index >= 0 && std::size_t(index) < pictures.size())
        return pictures[std::size_t(index)];
    zb::log::error(std::string("CardsManager: no ") + what + " for cardBackNumber " + std::to_string(index));
    return {};
}

// Empties the caller's list as well, so no pointer to a destroyed object stays in it. Null
// entries, such as a joker that was not made, are passed over.
void destroyAll(std::vector<zb::Object*>& objects) {
    for (auto* o : objects)
        if (o && !o->isDestroyed())
            o->engine().destroy(*o);
    objects.clear();
}
} // namespace

// ---------------------------------------------------------------- lifecycle and partners

void CardsManager::awake() {
    claimInstance();
}

void CardsManager::onDestroy() {
    releaseInstance();
}

// An assigned partner wins. Otherwise the engine is searched on each call and the result is not
// stored, so a partner that appears during a running deal can still be found. Callers must accept
// null.
CardsMatchHooks* CardsManager::MatchHooks() const {
    return matchHooks_ ? matchHooks_ : engine().findComponent<CardsMatchHooks>();
}

CardsTurnHooks* CardsManager::TurnHooks() const {
    return turnHooks_ ? turnHooks_ : engine().findComponent<CardsTurnHooks>();
}

CardSounds* CardsManager::Sounds() const {
    return sounds_ ? sounds_ : engine().findComponent<CardSounds>();
}

// ---------------------------------------------------------------- deals

void CardsManager::DealDeck_Solo(CardDeck main, CardDeck solo) {
    // ClearTable resets the deck members, so it has to run before the new decks are moved in; in
    // the other order it would wipe the fresh hand.
    ClearTable();
    mainDeck = std::move(main);
    SoloDeck = std::move(solo);
    // The back must be chosen before the routine creates cards, because CreateCardGO puts
    // cardBackSprite on each one.
    UseCardBack();
    ShowMiddlePack(true);
    startRoutine(SoloDealing(), "SoloDealing");
    if (auto* s = Sounds())
        s->SoundPlayAllCardsShuffel(kShuffleDelay);
}

void CardsManager::DealDeck_2V(CardDeck main, CardDeck left, CardDeck right) {
    ClearTable();
    mainDeck = std::move(main);
    leftDeck = std::move(left);
    rightDeck = std::move(right);
    ShowMiddlePack(true);
    UseCardBack();
    startRoutine(TwoPlayerDealing(), "TwoPlayerDealing");
    if (auto* s = Sounds())
        s->SoundPlayAllCardsShuffel(kShuffleDelay);
}

// Deals in three passes: the cards fly out face down, turn over one after another, then move to
// their sorted places. The pause between two cards is half a movement, so they overlap: with d =
// 0.4 a new card leaves every 0.2 s while the one before it is half way.
zb::Routine CardsManager::SoloDealing() {
    const float d = dealmoveSpeed;
    const float f = cardsFliptime;
    for (int k = 0; k < kHandSize && k < SoloDeck.Count(); ++k) {
        zb::Object& go = CreateCardGO(SoloDeck.cards[std::size_t(k)]);
        // CreateCardGO already leaves the face transparent. Hiding the back too makes the card
        // start invisible and fade in face down while it flies.
        setAlpha(backOf(go), 0);
        go.setEulerAngles(kDealTurn);
        MoveCard(go, {SoloTemp.x + cardGap * float(k), SoloTemp.y, kCardDepth}, d);
        engine().tweens().rotate(go, kUpright, d);
        if (auto* back = backOf(go))
            engine().tweens().fade(*back, 1, d);
        SetCardOrder(go, k + 1);
        cardGOs.push_back(&go);
        if (auto* m = MatchHooks())
            m->UpdateLeftCount(false);
        co_await zb::seconds(d * 0.5);
    }
    co_await zb::seconds(d * 4);
    // Indexing and rereading the size after each wait keep this loop valid if a strike erases
    // cards meanwhile; an iterator held across the wait could dangle.
    for (std::size_t k = 0; k < SoloDeck.cards.size(); ++k) {
        if (auto* go = SoloDeck.cards[k].cardObject)
            TurnFaceUp(*go, f);
        co_await zb::seconds(f * 0.5);
    }
    co_await zb::seconds(f);
    // Sorting reorders the Card entries only. Their objects still lie in dealing order, so each
    // gets a new x and drawing order below.
    SoloDeck.Sort();
    for (std::size_t k = 0; k < SoloDeck.cards.size(); ++k)
        if (auto* go = SoloDeck.cards[k].cardObject) {
            MoveCard(*go, {SoloTemp.x + cardGap * float(k), SoloTemp.y, go->position().z}, f * 2);
            SetCardOrder(*go, int(k) + 1);
        }
    co_await zb::seconds(0.1);
    joker1 = &MakeJokerCard();
    if (auto* s = Sounds())
        s->SoundPlaySingleCardShuffel(0);
    engine().tweens().move(*joker1, JokerTemp1, d);
    ShowMiddlePack(false);
    auto* m = MatchHooks();
    SoloJoker = m ? m->JokerFlipOf(*joker1) : nullptr;
    if (m) {
        // The match receives the hand once it is sorted and its joker exists, and ReadyShot
        // follows last, when the table is complete.
        m->TakeSoloHand(SoloDeck, joker1);
        m->ReadyShot();
    }
}

zb::Routine CardsManager::TwoPlayerDealing() {
    const float d = dealmoveSpeed;
    ShowMiddlePack(true);
    // The hands alternate: even i deals to the left, odd i to the right, and k = i / 2 is the
    // place within that hand. For example, i = 5 is the right hand's third card, k = 2.
    for (int i = 0; i < 2 * kHandSize; ++i) {
        const bool right = i % 2 == 1;
        const int k = i / 2;
        CardDeck& hand = right ? rightDeck : leftDeck;
        if (k < hand.Count()) {
            zb::Object& go = CreateCardGO(hand.cards[std::size_t(k)]);
            setAlpha(backOf(go), 0);
            go.setEulerAngles(kDealTurn);
            auto* back = backOf(go);
            if (right) {
                // With cardGap 0.4 the third card (k = 2) lands at CardTemp2.x - 0.21 + 1.0, that
                // is 0.79 right of the anchor.
                MoveCard(
                    go, {CardTemp2.x - kRightRowShift + cardGap * (float(k) + 0.5f), CardTemp2.y, kCardDepth},
                    d);
                if (back)
                    engine().tweens().fade(*back, 1, kBackFadeSeconds);
                engine().tweens().rotate(go, kUpright, kTurnBackSeconds);
                SetCardOrder(go, i);
                if (auto* m = MatchHooks())
                    m->R_UpdateLeftCount(false, false);
            } else {
                MoveCard(go, {CardTemp1.x + cardGap * float(k), CardTemp1.y, kCardDepth}, d);
                engine().tweens().rotate(go, kUpright, kTurnBackSeconds);
                if (back)
                    engine().tweens().fade(*back, 1, kBackFadeSeconds);
                SetCardOrder(go, i + 1);
                if (auto* m = MatchHooks())
                    m->L_UpdateLeftCount(false, false);
            }
            cardGOs.push_back(&go);
        }
        // The pause runs even when a hand has no card for this step, so the length of this pass
        // does not depend on the hand sizes.
        co_await zb::seconds(kDealStepSeconds);
    }
    // Only the local player's cards turn face up; the opponent's stay face down all match.
    for (std::size_t k = 0; k < leftDeck.cards.size(); ++k) {
        if (auto* go = leftDeck.cards[k].cardObject)
            TurnFaceUp(*go, kFlipSeconds);
        co_await zb::seconds(d / 3);
    }
    co_await zb::seconds(kSortPauseSeconds);
    leftDeck.Sort();
    // The right hand is sorted as data only. Its face-down objects stay where they landed until
    // RightCardsBackToTheirPlaces next lays them out.
    rightDeck.Sort();
    for (std::size_t k = 0; k < leftDeck.cards.size(); ++k)
        if (auto* go = leftDeck.cards[k].cardObject) {
            MoveCard(*go, {CardTemp1.x + cardGap * float(k), CardTemp1.y, go->position().z}, kLayoutSeconds);
            SetCardOrder(*go, int(k) + 1);
        }
    co_await zb::seconds(kSortPauseSeconds);
    joker1 = &MakeJokerCard();
    joker2 = &MakeJokerCard();
    if (auto* s = Sounds()) {
        s->SoundPlaySingleCardShuffel(0);
        s->SoundPlaySingleCardShuffel(0);
    }
    engine().tweens().move(*joker1, JokerTemp1, d);
    engine().tweens().move(*joker2, JokerTemp2, d);
    ShowMiddlePack(false);
    auto* m = MatchHooks();
    LeftJoker = m ? m->JokerFlipOf(*joker1) : nullptr;
    RightJoker = m ? m->JokerFlipOf(*joker2) : nullptr;
    if (m) {
        m->TakeTwoPlayerHands(leftDeck, rightDeck, joker1, joker2);
        m->ReadyShot();
    }
}

// ---------------------------------------------------------------- red cards

void CardsManager::SolFaultDeck(CardDeck deck) {
    foulDeck = std::move(deck);
    if (foulDeck.Count() == 0) {
        // Every rank is potted: there is no card to give, and nothing on the solo table waits for one.
        zb::log::info("CardsManager: no red card to deal, every rank is potted");
        return;
    }
    ShowMiddlePack(true);
    UseCardBack();
    // The solo hand uses the right-hand fields for its rightmost x and highest drawing order. Both
    // are taken before the routine adds the new card, which would otherwise be measured too.
    RightHX = SoloDeck.GetHighestPostX();
    RightHL = SoloDeck.GetHighestLayer();
    if (auto* s = Sounds())
        s->SoundPlaySingleCardShuffel(0);
    startRoutine(SoloRedCard(), "SoloRedCard");
}

zb::Routine CardsManager::SoloRedCard() {
    const float d = dealmoveSpeed;
    zb::Object& go = CreateCardGO(foulDeck.cards.front());
    // Copied after CreateCardGO, which writes the picture and the object pointer into the foulDeck
    // entry. An earlier copy would join the hand without its object.
    const Card card = foulDeck.cards.front();
    setAlpha(backOf(go), 0);
    go.setEulerAngles(kDealTurn);
    // A hand without card objects has no highest place (the extremes would throw the card off screen):
    // the card then lands as in an emptied hand.
    const bool emptyHand = leftDeckEmpty || !hasCardObjects(SoloDeck);
    const float x = emptyHand ? SoloTemp.x : RightHX;
    // A hand without objects reports the lowest int as its layer, so the base falls back to 0 and
    // the card gets order 1. On a hand whose top order is 7 it gets 8.
    const int base = hasCardObjects(SoloDeck) ? RightHL : 0;
    MoveCard(go, {x + cardGap, SoloTemp.y, kCardDepth}, d);
    engine().tweens().rotate(go, kUpright, kTurnBackSeconds);
    if (auto* back = backOf(go))
        engine().tweens().fade(*back, 1, kBackFadeSeconds);
    SetCardOrder(go, base + 1);
    // The card joins the hand before the wait, so a strike can remove and destroy it during the
    // pause. That is why holds() is asked before the card is turned over below.
    SoloDeck.Add(card);
    cardGOs.push_back(&go);
    co_await zb::seconds(kSoloRedCardWait);
    ShowMiddlePack(false);
    if (auto* m = MatchHooks())
        m->UpdateLeftCount(false);
    if (holds(SoloDeck, &go))
        TurnFaceUp(go, kFlipSeconds);
    co_await zb::seconds(d);
    SoloDeck.Sort();
    for (std::size_t k = 0; k < SoloDeck.cards.size(); ++k)
        if (auto* o = SoloDeck.cards[k].cardObject) {
            MoveCard(*o, {SoloTemp.x + cardGap * float(k), SoloTemp.y, o->position().z}, kLayoutSeconds);
            SetCardOrder(*o, int(k) + 1);
        }
}

void CardsManager::FaultDeck2V(CardDeck deck) {
    foulDeck = std::move(deck);
    auto* turn = TurnHooks();
    // The side is decided once and passed to the routine, so a later change of turn cannot
    // redirect a card already in flight.
    const bool local = turn ? turn->IsLocalPlayer() : true;
    if (foulDeck.Count() == 0) {
        // Every rank is potted: no card, but the turn change that waits for the red card still comes.
        zb::log::info("CardsManager: no red card to deal, every rank is potted");
        // Started under the red card's routine name, so ClearTable stops it too and no leftover
        // turn change reaches a newly dealt table.
        startRoutine(TurnChangeWithoutCard(), "TwoPlayerRedCard");
        return;
    }
    ShowMiddlePack(true);
    UseCardBack();
    if (auto* s = Sounds())
        s->SoundPlaySingleCardShuffel(0);
    // Records the edge the card will lie beside: the lowest x for the local hand, which grows to
    // the left, and the highest x for the opponent's, which grows to the right.
    if (local) {
        LeftHX = leftDeck.GetLowestPostX();
        LeftHL = kLeftRedCardBase;
    } else {
        RightHX = rightDeck.GetHighestPostX();
        RightHL = rightDeck.GetHighestLayer();
    }
    startRoutine(TwoPlayerRedCard(local), "TwoPlayerRedCard");
}

zb::Routine CardsManager::TurnChangeWithoutCard() {
    // One frame later, as if a card had come: the caller is still inside the red-card flow.
    co_await zb::nextFrame();
    if (auto* t = TurnHooks())
        t->TurnChange();
}

zb::Routine CardsManager::TwoPlayerRedCard(bool local) {
    const float d = dealmoveSpeed;
    // References, so that adding the card and resetting the flag act on the members themselves.
    CardDeck& hand = local ? leftDeck : rightDeck;
    bool& emptyFlag = local ? leftDeckEmpty : rightDeckEmpty;
    const zb::Vec3 row = local ? CardTemp1 : CardTemp2;

    zb::Object& go = CreateCardGO(foulDeck.cards.front());
    const Card card = foulDeck.cards.front();
    setAlpha(backOf(go), 0);
    go.setEulerAngles(kDealTurn);
    zb::Vec3 target;
    // A hand without objects has no edge, and the FLT_MAX extremes recorded from it would throw
    // the card off the table. It lands one gap right of the row's start instead, and the hand no
    // longer counts as empty.
    if (emptyFlag || !hasCardObjects(hand)) {
        target = {row.x + cardGap, row.y, kCardDepth};
        emptyFlag = false;
    } else if (local) {
        target = {LeftHX - cardGap, row.y, kCardDepth}; // left of the leftmost card
    } else {
        target = {RightHX + cardGap, row.y, kCardDepth};
    }
    const int base = local ? LeftHL : (hasCardObjects(hand) ? RightHL : 0);
    MoveCard(go, target, d);
    if (auto* back = backOf(go))
        engine().tweens().fade(*back, 1, kBackFadeSeconds);
    engine().tweens().rotate(go, kUpright, kTurnBackSeconds);
    SetCardOrder(go, base + 1);
    cardGOs.push_back(&go);
    co_await zb::seconds(kTwoPlayerRedCardWait);
    ShowMiddlePack(false);
    auto* m = MatchHooks();
    // Unlike on the solo table, the card enters the hand only after the wait, so a strike cannot
    // have destroyed it by now. The counter hook is called before the layout because the row
    // spacing is read from that counter.
    if (local) {
        if (m)
            m->L_UpdateLeftCount(false, false);
        leftDeck.Add(card);
        TurnFaceUp(go, kFlipSeconds);
        co_await zb::seconds(d);
        leftDeck.Sort();
        LayOutLeftHand(true);
    } else {
        if (m)
            m->R_UpdateLeftCount(false, false);
        rightDeck.Add(card); // stays face down
        rightDeck.Sort();
        RightCardsBackToTheirPlaces();
    }
    // Comes last for both sides, so the turn passes after the card is in the hand and the final
    // moves have started.
    if (auto* t = TurnHooks())
        t->TurnChange();
}

// ---------------------------------------------------------------- card objects

zb::Object& CardsManager::CreateCardGO(Card& card) {
    zb::Object& go = engine().createObject(card.ObjectName());
    auto& face = go.addComponent<zb::SpriteRenderer>();
    // Keeping the handle lets later uses, such as the grey copy of a struck card, take the picture
    // from the card instead of loading it by path again.
    card.sprite = card.FacePicture();
    face.setPicture(card.sprite);
    face.setSize(cardSize);
    face.setAlpha(0);
    zb::Object& back = engine().createObject("BackCard", &go);
    auto& backRenderer = back.addComponent<zb::SpriteRenderer>();
    backRenderer.setPicture(cardBackSprite);
    backRenderer.setSize(cardSize);
    // This is the tag form BallsManager::BallNumberFromTag reads: a queen becomes "Ball12" and
    // yields 12.
    go.setTag("Ball" + std::to_string(card.rank));
    card.cardObject = &go;
    return go;
}

zb::Object& CardsManager::MakeJokerCard() {
    zb::Object* joker = nullptr;
    if (JokerCardTemplate) {
        joker =
            &engine().instantiate(*JokerCardTemplate, MiddlePackPosition(), JokerCardTemplate->rotation());
    } else {
        // Without a template the joker card is a plain face-and-back pair, so a scene can still deal.
        joker = &engine().createObject("JokerCard");
        joker->setPosition(MiddlePackPosition());
        for (const char* name : {"Face", "Back"}) {
            auto& child = engine().createObject(name, joker);
            child.addComponent<zb::SpriteRenderer>().setSize(cardSize);
        }
    }
    // Child 0 is the face and child 1 the back, the order in which the fallback above creates
    // them. A template has to keep the same order; a missing child or renderer is passed over.
    if (auto* face = joker->child(0))
        if (auto* r = face->getComponent<zb::SpriteRenderer>())
            r->setPicture(JokerSprite);
    if (auto* back = joker->child(1))
        if (auto* r = back->getComponent<zb::SpriteRenderer>())
            r->setPicture(cardBackSprite);
    return *joker;
}

// The turn is a cross-fade, not a rotation: the face reaches full alpha in the time the back
// vanishes. Position is untouched, so it can run alongside a MoveCard.
void CardsManager::TurnFaceUp(zb::Object& cardObject, float seconds) {
    engine().tweens().fade(cardObject, 1, seconds);
    if (auto* back = backOf(cardObject))
        engine().tweens().fade(*back, 0, seconds);
}

void CardsManager::MoveCard(zb::Object& cardObject, zb::Vec3 to, float seconds) {
    // One move at a time may steer a card. Without the cancel, a relayout after a strike would
    // compete with a move still running and pull the card towards two targets.
    auto it = moves_.find(&cardObject);
    if (it != moves_.end())
        engine().tweens().cancel(it->second);
    moves_[&cardObject] = engine().tweens().move(cardObject, to, seconds);
}

void CardsManager::SetCardOrder(zb::Object& cardObject, int order, bool faceToo) {
    if (faceToo)
        if (auto* face = faceOf(cardObject))
            face->setSortingOrder(order);
    if (auto* back = backRendererOf(cardObject))
        back->setSortingOrder(order);
}

// Call this while the object still exists. A pointer left in cardGOs would be followed by the next
// ClearTable, and a new object at the same address would find the old tween in moves_.
void CardsManager::ForgetCardObject(zb::Object& cardObject) {
    cardGOs.erase(std::remove(cardGOs.begin(), cardGOs.end(), &cardObject), cardGOs.end());
    moves_.erase(&cardObject);
}

void CardsManager::ClearTable() {
    // A new deal replaces every card object of the last one, its grey copies and joker cards included.
    stopRoutine("SoloDealing");
    stopRoutine("TwoPlayerDealing");
    stopRoutine("SoloRedCard");
    stopRoutine("TwoPlayerRedCard");
    // Objects are destroyed only after the routines are stopped, since a suspended routine still
    // refers to them. The grey copies go before the decks are reset, because the reset drops the
    // CopyList that holds them.
    destroyAll(cardGOs);
    for (CardDeck* hand : {&SoloDeck, &leftDeck, &rightDeck})
        destroyAll(hand->CopyList);
    std::vector<zb::Object*> jokers{joker1, joker2};
    destroyAll(jokers);
    joker1 = joker2 = nullptr;
    SoloJoker = LeftJoker = RightJoker = nullptr;
    moves_.clear();
    SoloDeck = {};
    leftDeck = {};
    rightDeck = {};
    foulDeck = {};
}

void CardsManager::UseCardBack() {
    cardBackSprite = pictureAt(CardBackSprites, GameManager::Instance().cardBackNumber, "card back");
}

void CardsManager::ShowMiddlePack(bool visible) {
    if (!middleDeckSprite)
        return;
    // The picture is chosen again at each showing, so a changed cardBackNumber takes effect;
    // hiding leaves the picture alone.
    if (visible)
        middleDeckSprite->setPicture(
            pictureAt(MiddleDeckSpirtes, GameManager::Instance().cardBackNumber, "middle pack"));
    middleDeckSprite->object().setActive(visible);
}

zb::Vec3 CardsManager::MiddlePackPosition() const {
    return middleDeckSprite ? middleDeckSprite->object().position() : zb::Vec3{};
}

// ---------------------------------------------------------------- strikes and layouts

bool CardsManager::SoloDestroyRank(int rank) {
    SoloDeck.RemoveAllCardsByRank(rank, false, true);
    SoloCardsBackToTheirPlaces();
    return SoloDeck.Count() == 0;
}

bool CardsManager::LeftDestroyRank(int rank) {
    leftDeck.RemoveAllCardsByRank(rank, false, true);
    LeftCardsBackToTheirPlaces();
    return leftDeck.Count() == 0;
}

bool CardsManager::RightDestroyRank(int rank) {
    // The first true selects the right hand's counter and drop row, the second destroys the struck
    // objects.
    rightDeck.RemoveAllCardsByRank(rank, true, true);
    RightCardsBackToTheirPlaces();
    return rightDeck.Count() == 0;
}

float CardsManager::HandSpacing(int cardsLeftCounter, float gap) {
    // Larger hands are packed closer. With a gap of 0.5, seven cards stand 0.45 apart, eight 0.4
    // and nine to eleven 0.35; other counts keep 0.5.
    switch (cardsLeftCounter) {
    case 7:
        return gap - 0.05f;
    case 8:
        return gap - 0.1f;
    case 9:
    case 10:
    case 11:
        return gap - 0.15f;
    default:
        return gap;
    }
}

void CardsManager::LayOutRow(CardDeck& hand, zb::Vec3 row, float spacing, float seconds) {
    // With row.x = 1 and spacing 0.5 the fourth card (k = 3) goes to x = 2.5. An entry without an
    // object still uses up its place, and each card keeps its own depth.
    for (std::size_t k = 0; k < hand.cards.size(); ++k)
        if (auto* go = hand.cards[k].cardObject)
            MoveCard(*go, {row.x + spacing * float(k), row.y, go->position().z}, seconds);
}

void CardsManager::SoloCardsBackToTheirPlaces() {
    LayOutRow(SoloDeck, SoloTemp, cardGap, kLayoutSeconds);
}

void CardsManager::LeftCardsBackToTheirPlaces() {
    LayOutLeftHand(false);
}

void CardsManager::LayOutLeftHand(bool reorder) {
    LayOutRow(leftDeck, CardTemp1, HandSpacing(LeftCounter(), cardGap), kLayoutSeconds);
    // New orders are needed when a card was added and sorted in. After a strike the remaining
    // orders still rise from left to right, so they can stay.
    if (reorder)
        for (std::size_t k = 0; k < leftDeck.cards.size(); ++k)
            if (auto* go = leftDeck.cards[k].cardObject)
                SetCardOrder(*go, int(k) + 1);
}

void CardsManager::RightCardsBackToTheirPlaces() {
    LayOutRow(rightDeck, CardTemp2, HandSpacing(RightCounter(), cardGap), kLayoutSeconds);
    // Only the backs are reordered; the opponent's faces stay transparent, so their order does not
    // show.
    for (std::size_t k = 0; k < rightDeck.cards.size(); ++k)
        if (auto* go = rightDeck.cards[k].cardObject)
            SetCardOrder(*go, int(k) + 1, false);
}

int CardsManager::LeftCounter() const {
    auto* m = MatchHooks();
    // The match's counter sets the spacing when there is a match; the deck size stands in only
    // without one.
    return m ? m->LeftCardsLeftCount() : leftDeck.Count();
}

int CardsManager::RightCounter() const {
    auto* m = MatchHooks();
    return m ? m->RightCardsLeftCount() : rightDeck.Count();
}

// ---------------------------------------------------------------- joker revokes

void CardsManager::SoloJokerRevoke() {
    startRoutine(SoloJokerRevoking(), "SoloJokerRevoke");
}

zb::Routine CardsManager::SoloJokerRevoking() {
    ShowMiddlePack(true);
    co_await zb::seconds(kRevokeFirstWait);
    // joker1 is null before any deal has made one and after ClearTable, so it is tested here and
    // again after the long wait.
    if (joker1) {
        if (auto* face = joker1->child(0))
            if (auto* r = face->getComponent<zb::SpriteRenderer>())
                r->setPicture(JokerSprite);
        if (auto* back = joker1->child(1))
            if (auto* r = back->getComponent<zb::SpriteRenderer>())
                r->setPicture(cardBackSprite);
        engine().tweens().move(*joker1, MiddlePackPosition(), dealmoveSpeed);
        engine().tweens().rotate(*joker1, kUpright, kTurnBackSeconds);
        if (auto* face = joker1->child(0))
            engine().tweens().fade(*face, 1, kBackFadeSeconds);
    }
    co_await zb::seconds(kRevokeSecondWait);
    if (joker1)
        joker1->setActive(false);
    ShowMiddlePack(false);
    if (auto* m = MatchHooks())
        m->SignContratulation();
}

void CardsManager::V2JokerRevoke(zb::Object* /*jokerCard*/, bool win) {
    startRoutine(TwoPlayerJokerRevoking(win), "V2JokerRevoke");
}

// Moves nothing: the two pauses add up to 2.75 s, as long as the solo revoke takes, and then the
// match gets the result.
zb::Routine CardsManager::TwoPlayerJokerRevoking(bool win) {
    co_await zb::seconds(kRevokeFirstWait);
    co_await zb::seconds(kRevokeSecondWait);
    if (auto* m = MatchHooks())
        m->EndGameStamp(win);
}

// ---------------------------------------------------------------- small operations

void CardsManager::AudioDropBallsCardPlay() {
    if (auto* s = Sounds())
        s->SoundPlayShowDropCard(0);
}

std::vector<DestroyBall> CardsManager::GenerateBallsNumberFromDeck(const CardDeck& deck) {
    std::vector<DestroyBall> balls;
    balls.reserve(deck.cards.size());
    // One entry per card, so a hand with two fives lists ball 5 twice. The deck itself keeps its
    // order.
    for (const auto& c : deck.cards)
        balls.push_back({c.rank});
    std::stable_sort(balls.begin(), balls.end());
    return balls;
}

float CardsManager::SoloDealSeconds() const {
    // Adds up the waits of SoloDealing for a full hand and must be changed together with them.
    // With seven cards and both times at 0.4 this is 1.4 + 1.6 + 1.4 + 0.4 + 0.1 = 4.9 s. A
    // shorter hand finishes sooner.
    return float(kHandSize) * dealmoveSpeed * 0.5f + dealmoveSpeed * 4 +
           float(kHandSize) * cardsFliptime * 0.5f + cardsFliptime + 0.1f;
}

float CardsManager::TwoPlayerDealSeconds() const {
    // Mirrors the waits of TwoPlayerDealing in the same way. With seven cards a hand and
    // dealmoveSpeed 0.3 this is 1.4 + 0.7 + 0.5 = 2.6 s; the jokers' own slide is not included.
    return float(2 * kHandSize) * kDealStepSeconds + float(kHandSize) * dealmoveSpeed / 3 +
           2 * kSortPauseSeconds;
}
