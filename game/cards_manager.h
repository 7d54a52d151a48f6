#pragma once
// The table's card component, one per table scene: it owns the hands of the match, the pack remainder and
// the red-card deck, makes the card objects, plays the deal, red-card and joker animations, strikes potted
// ranks from the hands and lays them out again. Each animation hands control back to the match when it
// ends: the deal readies the first shot, the two-player red card changes the turn, the joker revokes end
// with the end-of-match signs.
#include "game/card_deck.h"
#include "game/cards_manager_hooks.h"
#include "game/destroy_ball.h"
#include "platform/core/component.h"
#include "platform/core/instance.h"
#include "platform/core/math.h"
#include "platform/core/tween.h"
#include "platform/render/picture.h"

#include <unordered_map>
#include <vector>

namespace zb {
class SpriteRenderer;
}

class CardsManager : public zb::Component, public zb::LatestInstanceReplaces<CardsManager> {
public:
    // Cards in a dealt hand.
    static constexpr int kHandSize = 7;
    // World size of a card's pictures (the card art is 200 x 280).
    // Large enough that a rank reads at a glance at 1280x720 (about 46x64 pixels there).
    static constexpr zb::Vec2 kCardSize{0.6f, 0.84f};
    // The cardGap the table scenes should use: the tightest two-player spacing (cardGap - 0.15, for 9 to 11
    // counted cards) is then a full card width, so no hand of up to 11 counted cards overlaps. The
    // construction default 0.1 would make that spacing negative and lay such hands out backwards.
    static constexpr float kRecommendedCardGap = kCardSize.x + 0.15f;

    // ---- scene anchors and pictures (set by the table scene) ----
    zb::Vec3 SoloTemp;     // left end of the solo hand row
    zb::Vec3 SoloDropTemp; // left end of the solo drop row
    zb::Vec3 CardTemp1;    // left end of the left (local player's) hand row
    zb::Vec3 CardTemp2;    // left end of the right (opponent's) hand row
    // The joker card: first child the joker face, second child the back; carries a JokerFlip.
    zb::Object* JokerCardTemplate = nullptr;
    zb::Vec3 JokerTemp1, JokerTemp2;
    zb::Vec3 L_DropTemp, R_DropTemp;
    zb::PictureHandle JokerSprite;
    // The face-down pack in the middle of the table while cards are dealt.
    zb::SpriteRenderer* middleDeckSprite = nullptr;
    std::vector<zb::PictureHandle> CardBackSprites;   // by cardBackNumber
    std::vector<zb::PictureHandle> MiddleDeckSpirtes; // by cardBackNumber

    // ---- tunables ----
    float dealmoveSpeed = 1; // seconds of one dealing move; also scales the deal waits
    float cardGap = 0.1f;    // distance between neighbouring cards of a hand (scenes: kRecommendedCardGap)
    float cardsFliptime = 1; // seconds of one card turning face up in the solo deal
    zb::Vec2 cardSize = kCardSize;

    // ---- match state ----
    CardDeck mainDeck;
    CardDeck SoloDeck, leftDeck, rightDeck;
    CardDeck foulDeck;
    std::vector<zb::Object*> cardGOs;
    zb::PictureHandle cardBackSprite;
    zb::Object* joker1 = nullptr;
    zb::Object* joker2 = nullptr;
    JokerFlip* SoloJoker = nullptr;
    JokerFlip* LeftJoker = nullptr;
    JokerFlip* RightJoker = nullptr;
    bool leftDeckEmpty = false;  // solo or left hand found empty by the last strike
    bool rightDeckEmpty = false; // right hand found empty by the last strike
    float LeftHX = 0, RightHX = 0;
    int LeftHL = 0, RightHL = 0;

    // ---- partners (not owned; when unset, the first live component implementing the interface) ----
    void SetMatchHooks(CardsMatchHooks* hooks) { matchHooks_ = hooks; }
    void SetTurnHooks(CardsTurnHooks* hooks) { turnHooks_ = hooks; }
    void SetSounds(CardSounds* sounds) { sounds_ = sounds; }
    [[nodiscard]] CardsMatchHooks* MatchHooks() const;
    [[nodiscard]] CardsTurnHooks* TurnHooks() const;
    [[nodiscard]] CardSounds* Sounds() const;

    // ---- deals (called by the dealer) ----
    void DealDeck_Solo(CardDeck main, CardDeck solo);
    void DealDeck_2V(CardDeck main, CardDeck left, CardDeck right);
    // The red card of a solo foul (a one-card deck; an empty one deals nothing).
    void SolFaultDeck(CardDeck deck);
    // The red card of a two-player foul for the shooter (an empty deck deals nothing and still changes
    // the turn, because the turn waits for the red card).
    void FaultDeck2V(CardDeck deck);

    // A card's object: face picture (invisible at first), a "BackCard" child with the back, the tag of
    // the rank's ball. The card remembers it.
    zb::Object& CreateCardGO(Card& card);

    // Strikes the rank from the hand and lays the hand out; true when the hand is now empty.
    [[nodiscard]] bool SoloDestroyRank(int rank);
    [[nodiscard]] bool LeftDestroyRank(int rank);
    [[nodiscard]] bool RightDestroyRank(int rank);
    void SoloCardsBackToTheirPlaces();
    void LeftCardsBackToTheirPlaces();
    void RightCardsBackToTheirPlaces();

    // The solo joker card goes back to the pack, then the congratulation (solo win).
    void SoloJokerRevoke();
    // Waits, then the end-of-match stamp. The object is not used.
    void V2JokerRevoke(zb::Object* jokerCard, bool win);

    void AudioDropBallsCardPlay();
    // The deck's ranks sorted ascending, duplicates kept.
    [[nodiscard]] static std::vector<DestroyBall> GenerateBallsNumberFromDeck(const CardDeck& deck);

    // Spacing of a two-player hand for its cards-left counter.
    [[nodiscard]] static float HandSpacing(int cardsLeftCounter, float cardGap);
    // Seconds from the start of a deal until the first shot is readied.
    [[nodiscard]] float SoloDealSeconds() const;
    [[nodiscard]] float TwoPlayerDealSeconds() const;

    // A struck card's object is going away: drop it from cardGOs (CardDeck's strike calls this).
    void ForgetCardObject(zb::Object& cardObject);

protected:
    void awake() override;
    void onDestroy() override;

private:
    zb::Routine SoloDealing();
    zb::Routine TwoPlayerDealing();
    zb::Routine SoloRedCard();
    zb::Routine TwoPlayerRedCard(bool local);
    zb::Routine TurnChangeWithoutCard();
    zb::Routine SoloJokerRevoking();
    zb::Routine TwoPlayerJokerRevoking(bool win);

    void ClearTable();
    void UseCardBack();
    void ShowMiddlePack(bool visible);
    zb::Vec3 MiddlePackPosition() const;
    zb::Object& MakeJokerCard();
    void TurnFaceUp(zb::Object& cardObject, float seconds);
    void MoveCard(zb::Object& cardObject, zb::Vec3 to, float seconds);
    void SetCardOrder(zb::Object& cardObject, int order, bool faceToo = true);
    void LayOutRow(CardDeck& hand, zb::Vec3 row, float spacing, float seconds);
    void LayOutLeftHand(bool reorder);
    [[nodiscard]] int LeftCounter() const;
    [[nodiscard]] int RightCounter() const;

    CardsMatchHooks* matchHooks_ = nullptr;
    CardsTurnHooks* turnHooks_ = nullptr;
    CardSounds* sounds_ = nullptr;
    // The running move of each card object, so a new move replaces it instead of fighting it.
    std::unordered_map<zb::Object*, zb::TweenId> moves_;
};
