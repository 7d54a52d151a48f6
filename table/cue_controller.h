#pragma once
// The two-player table's shot controller, on the cue ball. One instance runs every shot for both sides:
// `isLocalPlayer` flips when the turn passes, and the computer opponent drives the same controller when it
// is not set. Beyond the shared shot (ShotController) it judges the shot for the shooter and hands the turn
// over: straight on, or after the red-card flow has dealt its extra card.
#include "game/cards_manager_hooks.h"
#include "platform/core/routine.h"
#include "table/shot_controller.h"

class Online_TurnTimer;
class CueController;

// The computer opponent's planner as the table reaches it (the bot registers itself in
// BallsController::logicAI). `aijokerpotted` counts the opponent's valid joker pots of a turn.
class AI_SimuleHook {
public:
    virtual ~AI_SimuleHook() = default;
    virtual void StartAI(CueController& controller) = 0;
    // The turn ended without the planner's shot (time-out, end of match): nothing of it may still fire.
    virtual void StopAI() {}
    static inline int aijokerpotted = 0;
};

class CueController : public ShotController, public CardsTurnHooks {
public:
    bool isLocalPlayer = false; // the player, not the opponent, has the turn
    float xCueForce = 0;        // power stat of the cue in use on this turn
    Online_TurnTimer* turntimerscript = nullptr;
    zb::Vec3 midPointToaim{0.012f, -0.62f, -0.24f}; // the cue turns toward it at turn start
    int mainBallMask = 0, wallMask = 0, ballMask = 0, wallAndBallMask = 0; // for the computer opponent
    zb::Object* L_JokerCard = nullptr;                                     // the player's joker card
    zb::Object* R_JokerCard = nullptr;                                     // the opponent's joker card

    // The opponent's pull-back (table/power, Part of the bot's shot).
    float cueDisplacement = 0;
    float cueMaxDisplacement = 2.0f;
    float multplyShotPow = 1.5f;
    // The summed cue-ball and object-ball distance of a planned shot that the pull plays at full power
    // (with the stroke factor 1 and a full hit). A scene value: it fits the table's size and cloth.
    float fullPowerDistance = 40.0f;
    bool isAiDrag = false;
    zb::Vec3 checkCuePosition;

    // Resets spin, releases held balls into the net, clears the aim hints, then shows the red card (which
    // changes the turn once its card is dealt) or changes the turn at once.
    void NextTurn() override;
    // The turn passes exactly when the shot was a fault.
    void TurnChange() override;
    bool IsLocalPlayer() const override { return isLocalPlayer; }
    // What the referee and the turn clock ask (ShotTurnHooks).
    void TakeHand(CardDeck* hand, zb::Object* jokerCard, zb::Object* opponentJokerCard) override;
    void ResetTurnClock() override;
    void StopTurnClock() override;
    void DropTimedOutShot(bool playersTurn) override;
    // The player's turn (the ball in hand kept) and the opponent's (never in hand); both then startTurn.
    void inMyTurn();
    void onOppTurn();
    // After 0.5 s: the cue back at the ball, turned toward the table's middle when `midaim`, then the power
    // bar (player's turn) and the aim guides.
    zb::Routine ShowAllControls(bool midaim) override;
    // Hides every ball label, releases the hint rings and lowers lifted cards.
    void Rest_NavigationMeters();

protected:
    void awake() override;
    float strikePowerStat() const override { return xCueForce; }
    TableKind tableKind() const override { return TableKind::TwoPlayer; }
    // The shared start of either side's turn: its potted ranks struck, the end of the match checked, the
    // side's cue stats and picture, the controls, the opponent's plan, the side's clock.
    void startTurn(bool player);
    void loseJokerRight(GameController& g) override;
    void strikeStarted() override;
};
