#pragma once
// The computer opponent of the two-player table. When its turn starts it waits a few seconds, looks for
// the straightest open pot of a ball of its hand into any pocket (one pocket per frame), turns the shared
// cue toward the chosen ghost-ball point, pulls back for a second on the power display and fires through
// the same strike as the player's. Its strength comes from the distance and the cut of the shot, its cue's
// power stat, and an occasional spin. An optional error of aim and strength (the difficulty) makes it
// miss as a human does.
#include "opponent/plan_rules.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "table/cue_controller.h"

#include <vector>

namespace zb {
class Object;
}
class TargetsAI;

class AI_Simule : public zb::Component, public AI_SimuleHook {
public:
    TargetsAI* targetsAI = nullptr;             // the pocket aim points, set by TargetsAI
    std::vector<int> myBallsNo;                 // ranks the opponent may pot in this plan
    std::vector<zb::Object*> targetballs;       // the registered balls at planning time
    zb::Vec3 targetPoint;                       // chosen aim point of the cue-ball centre (the ghost point)
    zb::Object* targetBallController = nullptr; // chosen object ball; kept from plan to plan
    zb::Vec3 cueBallStartPosition;              // cue-ball position taken during planning
    bool haveBallTarget = false;                // a candidate was found in this plan
    float holleDistance = 0;                    // chosen ball to pocket
    float ballDistance = 0;                     // cue ball to ghost point
    float allDistance = 40;                     // the sum of the two
    float realHitAngle = 0.1f;                  // cosine of the chosen cut
    zb::Quat cueRotation;                       // where the cue is turning to

    // The turn: below this angle the cue counts as on target; after kMaxTurnSeconds it is put there.
    static constexpr float kOnTargetDegrees = 0.05f;
    static constexpr float kMaxTurnSeconds = 2.0f;

    // Aim and strength error of the chosen difficulty (setting "opponent.difficulty"; exact by default).
    opponent::ShotError shotError;
    // Plans made and shots fired in this scene (tests, tools and the game's report).
    int plans = 0;
    int shotsFired = 0;
    // Whether the last plan found an open pot, and the pocket it chose (-1 none).
    int chosenPocket = -1;

    // The shot controller's opponent turn (CueController.onOppTurn): cancels a run still going, then
    // starts WaitAndSimulate.
    void StartAI(CueController& c) override;
    // A turn that ended without this planner's shot (time-out, end of match): nothing of it may still fire.
    void StopAI() override;

    zb::Routine WaitAndSimulate(CueController& c);
    zb::Routine rotateandShotCue(zb::Vec3 cueBallPost, zb::Vec3 targetPost, zb::Vec3 targetBall,
                                 CueController& c);
    // Gives spin (after one or two seconds) when something lies behind the cue ball on the line from the
    // recorded ball through it, so the stroke would have little room.
    void CheckSetCueBallPivot(CueController& c, zb::Vec3 cueBall);
    [[nodiscard]] static float AngleBetweenTwoPoints(zb::Vec3 A, zb::Vec3 B) {
        return opponent::AngleBetweenTwoPoints(A, B);
    }
    void SpinWhiteBall();

    // The whole plan of WaitAndSimulate steps 2 to 6 at once (tests and tools); WaitAndSimulate runs the
    // same steps with one pocket per frame.
    void PlanNow(CueController& c);

protected:
    void awake() override;

private:
    void beginPlan(CueController& c);
    void planPocket(int pocket, CueController& c);
    void endPlan(CueController& c);
    // No aim points at all: a plain shot at the nearest ball of the hand instead of idling out the turn.
    void planPlainShot(CueController& c);
    // A zero-mean normal draw of standard deviation `sigma` from the game's random source.
    [[nodiscard]] static float normal(float sigma);
    float bestCosine_ = 0;
    bool ghostComputed_ = false;
    CueController* turn_ = nullptr;
};
