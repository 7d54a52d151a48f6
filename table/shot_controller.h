#pragma once
// What both shot controllers (CueController on the two-player table, Solo_CueController on the solo
// table) share: the fields of the shot's life, of aiming, of the power pull and of cue-ball placement,
// the strike and the first-contact correction, and the end-of-shot check the rack owner runs.
//
// The aiming, power bar, spin selector, placement and touch components (table/aiming, table/power,
// table/placement, table/touch) read and write the fields below directly: they set the shot request
// (`startShoot`, `shotBarSteps`, `TrickShotPoint`) and the aim facts (`ballCollideFirst`, `endPosition`,
// ...). The few things this controller asks of them at a turn's start and end go through `hooks`, which
// those components fill when they are created; an empty hook is skipped, so a table without them (a
// headless run) still plays.
#include "match/shot_turn_hooks.h"
#include "match/shot_verdict.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/physics/collision_handler.h"

#include <functional>
#include <string>
#include <vector>

namespace zb {
class Object;
class Rigidbody;
class SphereCollider;
class LineRenderer;
class Camera;
class SpriteRenderer;
} // namespace zb

class CardDeck;
class GameController;
class ShotBarController;
class SpinController;
class AccuracyBar;

// Physics layers of the table (named in the table scenes).
namespace TableLayers {
inline constexpr int CueBall = 8;    // "CueBall": the cue ball at rest and after its first contact
inline constexpr int Ball = 9;       // "Ball": object balls
inline constexpr int Wall = 10;      // "Wall": cushions
inline constexpr int CueTravel = 11; // "CueTravel": the cue ball from the strike to its first contact
inline constexpr int Pocket = 12;    // "Pocket": pocket triggers
} // namespace TableLayers

// Tags of the table's fixed parts.
namespace TableTags {
inline constexpr const char* Pot = "Pot";        // every collider of a pocket: its trigger and its back wall
inline constexpr const char* Cushion = "bumper"; // the cushions
} // namespace TableTags

// Calls into the components that carry the aiming, power, spin and placement duties.
struct ShotControllerHooks {
    std::function<void()> ShowShotBar;       // ShotBarController.ShowShotBar
    std::function<void()> HideShotBar;       // ShotBarController.HideShotBar (time-out of a turn)
    std::function<void()> ResetCue;          // ShotBarController.ResetCue (time-out of a turn)
    std::function<void()> resetPositions;    // SpinController.resetPositions: spin back to the centre
    std::function<void()> ShowAccuBar;       // AccuracyBar.ShowAccuBar (solo)
    std::function<void()> HideAccuBar;       // AccuracyBar.HideAccuBar (solo)
    std::function<void()> WhiteBallPosition; // re-spot a potted cue ball on the break arc
    std::function<void()> RubbedCardDown;    // lower the lifted cards of the aimed rank
    std::function<void()> RubJokerDown;      // lower the lifted joker card
    std::function<void()> StartCueRot;       // the tap turn (GameController.TouchToGo)
    std::function<void()> ReleaseHintRings;  // every ball's hint ring released (UnPressHashButton)
    std::function<void()> HideBallLabels;    // every ball's number label hidden
};

class ShotController : public zb::Component, public zb::CollisionHandler, public ShotTurnHooks {
public:
    // ---- the shot (strike, correction, end of shot) ----
    bool startShoot = false; // a shot is requested; consumed by the next physics step
    int shotBarSteps = 0;    // power in steps, 1 to 50 for a real shot
    zb::Vec3 TrickShotPoint; // offset from the ball centre where the impulse is applied (spin)
    float radius = 0.24f;    // cue-ball radius (sphere radius x scale), taken when created
    zb::Object* posDetector =
        nullptr; // point on the cue behind the ball; the shot runs from it through the ball
    zb::Object* CircleRender = nullptr; // ghost circle where the cue ball meets the first ball
    bool ballCollideFirst = false;      // the aim line ends on a legal ball
    int layerMask = 0;                  // layers of the first-contact sweep and of the aim sweep
    zb::Vec3 initShotPos, circleShotPos, shotDirection; // at the moment of the strike
    bool dataXchange = false;                           // a shot is running and has not been judged
    bool chkLogicDone = false;                          // the last shot has been judged
    bool oppstartShoot = false;
    float loopDuration = 1.0f;           // seconds the cue turns to the middle of the table at turn start
    float cueAim = 5.0f;                 // aim stat as a line-length factor
    zb::Object* cue = nullptr;           // the cue stick (turns about z around the cue ball)
    zb::Object* ShotBar = nullptr;       // the power bar
    zb::Object* cueSpinObject = nullptr; // the spin selector
    zb::Object* TargetLine = nullptr;    // group of all aim guides
    zb::Object* ballHand = nullptr;      // ball-in-hand marker
    zb::Object* jokerPost = nullptr;     // the joker spot (JokerRo)
    zb::Rigidbody* rb = nullptr;         // the cue ball's body
    // Seconds a shot may roll before the end-of-shot check stops every ball itself (a ball that never
    // settles must not hang the match).
    float maxShotSeconds = 60.0f;
    // Set at the strike: how long the current shot has been rolling.
    float shotRollSeconds = 0;
    // Shots struck in this match (tests and tools).
    int strikes = 0;
    // The controls of the next shot are up: aiming and the power bar may act (scripted players wait for it).
    bool controlsShown = false;

    // ---- aiming (table/aiming) ----
    zb::LineRenderer* Line = nullptr;
    zb::LineRenderer* Line1_outer = nullptr;
    zb::LineRenderer* Line2 = nullptr;
    zb::LineRenderer* Line3 = nullptr;
    zb::LineRenderer* Line3_outer = nullptr;
    zb::Object* WrongBall = nullptr;
    int canvasMask = 0;
    float touchSensitivity = 1.5f;
    zb::Camera* mainCamera = nullptr;
    zb::Vec3 endPosition, collisionSphere;
    bool displayTouched = false, isFirstTouch = false, startRotate = false;
    zb::Vec3 touchMousePos;
    zb::Vec3 touchPoint;
    CardDeck* myCardsDeck = nullptr; // the player's hand
    // Ranks of the cards currently lifted, one entry a card. Ranks, not the cards: a strike erases cards
    // from the hand while they are lifted.
    std::vector<int> myrubbedCards;
    bool isJokerUp = false;
    bool spinShowed = false; // the spin selector is open

    // ---- placement (table/placement) ----
    zb::Object* BreakPoint = nullptr;
    float viewAngle = 0, viewRadius = 1;
    zb::Vec3 FirstPos;
    zb::Vec3 ballSelectPosition;
    bool movingWhiteBall = false;
    bool canMove = false;
    zb::Object* ballMoveHighLight = nullptr;

    ShotControllerHooks hooks;

    // ---- operations ----
    // Every physics step: FirstCollision(), then MyShot().
    void FirstCollision();
    void MyShot();
    // The end-of-shot check, run every frame by the rack owner: when a shot is running and every ball in
    // play rests, clears the motion flags and judges the shot (CheckLogic). After `maxShotSeconds` of
    // rolling it stops the balls that still move, logs it, and judges all the same.
    void CheckShotEnd();
    // Judges the finished shot (GameController::JudgeRecordedShot), carries out the verdict, records it
    // and ends the turn.
    void CheckLogic();
    void NextTurn() override = 0;
    // Hides the cue, the ball-in-hand marker and the aim guides.
    void HideAllControls() override;

    // ---- what the referee asks (ShotTurnHooks); the turn clock is the two-player table's ----
    // The table's own lead-in to the next shot's controls (after 0.5 s), which ShowControls starts.
    virtual zb::Routine ShowAllControls(bool midaim) = 0;
    void ShowControls() override;
    void StopShot() override;
    bool IsLocalPlayer() const override { return true; }
    void ResetTurnClock() override {}
    void StopTurnClock() override {}
    void DropTimedOutShot(bool) override {}
    bool IsDragging() const override { return displayTouched; }
    void TapTurn() override;
    // Puts the potted joker balls back on the table (JokerRo) and empties the potted-joker list.
    void JokerBallPosition();
    // Re-spots a potted cue ball (through the placement component; without one, on the first free point
    // of the break arc) and gives the ball in hand.
    void WhiteBallPosition();
    // Puts the cue ball back in play at `place` (zero motion, depth locked, visible, shadow on).
    void PlaceCueBall(zb::Vec3 place);
    // Blended turn of the cue toward a table point, about z only (the stroke then goes toward the point).
    void TurnCueToward(zb::Vec3 target, float blend);
    // True when every ball in play is at rest (exactly, as the sleep thresholds make it).
    [[nodiscard]] bool AllBallsResting() const;
    // The table's layers (cue ball normal and travel) as the strike and the correction use them.
    [[nodiscard]] bool onTravelLayer() const;

    // The cue ball met a ball since the strike (the physics resolves that touch at its exact moment).
    void onCollisionEnter(const zb::Collision& collision) override;

protected:
    void awake() override;
    void fixedUpdate() override;
    // The power stat read at the strike.
    virtual float strikePowerStat() const = 0;
    // Stops the turn clock at the strike (two-player only).
    virtual void strikeStarted() {}
    void playShotSound(float volume);
    // What the judging asks of each table.
    virtual TableKind tableKind() const = 0;
    // The shooter's joker card turns face down and stops counting.
    virtual void loseJokerRight(GameController& g) = 0;
    // A potted cue ball comes back, in hand.
    virtual void respotCueBall() { WhiteBallPosition(); }
    // The running prize of a joker shot (solo).
    virtual void countJokerCoins(GameController&, JokerCoins) {}
    void restoreCueLayer();

private:
    // The first-contact correction's memory of the cue ball since the strike.
    bool touchedBallSinceStrike_ = false;
    float travelledLastStep_ = 0;
    zb::Vec3 velocityLastStep_, angularVelocityLastStep_;
};
