#pragma once
// The solo table's shot controller, on the cue ball: one player against the clock. It shoots as the
// two-player controller does; after every shot the same player shoots again until the match is decided or
// the clock has run out.
#include "platform/core/routine.h"
#include "table/shot_controller.h"

class Solo_CueController : public ShotController {
public:
    zb::Object* JokerCard = nullptr; // the player's joker card, set at match start
    zb::Object* AccuBar = nullptr;   // the accuracy bar
    AccuracyBar* accuBar = nullptr;
    zb::Vec3 midPointTo_auto_aim{0.012f, -0.62f, -0.24f}; // the cue turns toward it at turn start
    zb::Vec2 soloTouchMousePos; // the pointer's previous drag position (touchMousePos of this table)

    // Resets spin, releases held balls into the net, shows the red card of a foul, then readies the next
    // shot (setMyTurn) in every case.
    void NextTurn() override;
    // Strikes every potted rank from the hand, decides a win or a loss, else readies the next shot.
    void setMyTurn();
    // After 0.5 s: the time's-up sequence when the clock has run out; otherwise the cue back at the ball,
    // turned toward the table's middle when `midaim`, then the accuracy bar, the power bar and the guides.
    zb::Routine ShowAllControls(bool midaim) override;
    void HideAllControls() override;
    // What the referee asks at the start of a shot (ShotTurnHooks).
    void TakeHand(CardDeck* hand, zb::Object* jokerCard, zb::Object* opponentJokerCard) override;

protected:
    float strikePowerStat() const override;
    TableKind tableKind() const override { return TableKind::Solo; }
    void loseJokerRight(GameController& g) override;
    void respotCueBall() override;
    void countJokerCoins(GameController& g, JokerCoins coins) override;
};
