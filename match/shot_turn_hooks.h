#pragma once
// What the match controller (the referee) and its turn clock ask of the table's shot controller, which
// implements it (Solo_CueController on the solo table, CueController on the two-player table). The
// referee finds it on the object named "CueBall"; it never needs the table's own types.
class CardDeck;

namespace zb {
class Object;
}

class ShotTurnHooks {
public:
    virtual ~ShotTurnHooks() = default;

    // The shooter's hand and joker card as the deal handed them over; the two-player table also takes the
    // opponent's joker card (null on the solo table).
    virtual void TakeHand(CardDeck* hand, zb::Object* jokerCard, zb::Object* opponentJokerCard) = 0;
    // The controls of the next shot come up after the controller's short lead-in, with the ball in hand.
    virtual void ShowControls() = 0;
    // Hides the cue, the ball-in-hand marker and the aim guides.
    virtual void HideAllControls() = 0;
    // The match is decided or left: no strike stays requested, no shot waits for its judging, the
    // controls' lead-in stops and the controls go.
    virtual void StopShot() = 0;

    // The player, not the opponent, has the turn (always on the solo table).
    [[nodiscard]] virtual bool IsLocalPlayer() const = 0;
    // Ends the shooter's turn: the red card of a fault, then the next shot (the turn passes on a fault on
    // the two-player table).
    virtual void NextTurn() = 0;
    // The turn clock of the two-player table: the player's first turn starts it; the end of a match stops
    // it and its ticking. The solo table has none (its clock is the match clock).
    virtual void ResetTurnClock() = 0;
    virtual void StopTurnClock() = 0;
    // The turn clock ran out: a strike still waiting for its physics step and the opponent's plan are
    // dropped; on the player's turn the power bar goes and the cue comes back to the ball.
    virtual void DropTimedOutShot(bool playersTurn) = 0;

    // The player is dragging on the table (aiming or moving the cue ball).
    [[nodiscard]] virtual bool IsDragging() const = 0;
    // The tap turn of the cue (the touch-to-go button).
    virtual void TapTurn() = 0;
};
