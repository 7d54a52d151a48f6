#pragma once
// What the card component calls in the match around it. Three small partners, each implemented by the
// component that owns the real operation:
//   CardsMatchHooks  - the match controller (GameController): counters, hand-over, ReadyShot, end signs;
//   CardsTurnHooks   - the two-player shot controller (CueController): who shoots, TurnChange;
//   CardSounds       - the sound component (SoundController, through a small adapter).
// CardsManager uses the partner set with its Set...() call, else the first live component in the scene
// that implements the interface, else none (the deal still runs; nothing is counted or played).
class CardDeck;
class JokerFlip;

namespace zb {
class Object;
}

class CardsMatchHooks {
public:
    virtual ~CardsMatchHooks() = default;

    // The cards-left counters: solo (raised by 1 unless the flag is set), left and right (lowered by 1
    // when either flag is set, raised by 1 otherwise), and the solo dropped count (left -1, dropped +1).
    virtual void UpdateLeftCount(bool isjokerrevoke) = 0;
    virtual void L_UpdateLeftCount(bool isjokerrevoke, bool dropBalls) = 0;
    virtual void R_UpdateLeftCount(bool isjokerrevoke, bool dropBalls) = 0;
    virtual void UpdateDroppedCount() = 0;
    // L_CardsLeftCount and R_CardsLeftCount: the hand's cards plus one while its joker card lies face up.
    // They pick the spacing of a two-player hand's layout.
    virtual int LeftCardsLeftCount() const = 0;
    virtual int RightCardsLeftCount() const = 0;

    // The deal hands over the live hands (they stay owned by CardsManager) and the joker card objects
    // (SoloDeck and JokerCard; LeftDeck, RightDeck, L_JokerCard and R_JokerCard), then readies the shot.
    virtual void TakeSoloHand(CardDeck& solo, zb::Object* jokerCard) = 0;
    virtual void TakeTwoPlayerHands(CardDeck& left, CardDeck& right, zb::Object* leftJoker,
                                    zb::Object* rightJoker) = 0;
    virtual void ReadyShot() = 0;

    // End of the joker revokes.
    virtual void SignContratulation() = 0;
    virtual void EndGameStamp(bool win) = 0;

    // The turning component (JokerFlip) of a joker card made from the template; null if it has none.
    virtual JokerFlip* JokerFlipOf(zb::Object& jokerCard) = 0;
};

class CardsTurnHooks {
public:
    virtual ~CardsTurnHooks() = default;
    // The two-player shot controller's isLocalPlayer: the player, not the opponent, has the turn.
    virtual bool IsLocalPlayer() const = 0;
    // Passes or keeps the turn once a two-player red card has been dealt.
    virtual void TurnChange() = 0;
};

class CardSounds {
public:
    virtual ~CardSounds() = default;
    virtual void SoundPlayAllCardsShuffel(float playDelay) = 0;
    virtual void SoundPlaySingleCardShuffel(float playDelay) = 0;
    virtual void SoundPlayShowDropCard(float playDelay) = 0;
};
