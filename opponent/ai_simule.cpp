/*
 * Plans and plays the computer's shot. StartAI waits a random time, then tries one pocket per
 * frame for a ball of the hand with a clear way; of the open shots, the one with the straightest
 * hit wins. endPlan then starts the routine that turns the cue and pulls it back. The plan lives
 * in the member fields, so beginPlan, planPocket and the closing step must run in that order.
 * Without any ghost point, a plain shot at the nearest ball is planned. PlanNow plans in one go
 * and plays no stroke.
 */
#include "opponent/ai_simule.h"

#include "game/balls_manager.h"
#include "game/cards_manager.h"
#include "match/game_controller.h"
#include "opponent/targets_ai.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"
#include "platform/physics/physics_world.h"
#include "table/aiming/aim_rules.h"
#include "table/lock_z_position.h"
#include "table/power/cue_pullback.h"
#include "table/shot_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Aiming is done in the table plane; z is the table normal and is dropped so that height
// differences do not tilt a direction.
zb::Vec3 planar(zb::Vec3 v) {
    return {v.x, v.y, 0};
}

bool inPlay(const zb::Object* ball) {
    // A ball without a LockZPosition counts as in play; a null ball does not.
    auto* lock = ball ? ball->getComponent<LockZPosition>() : nullptr;
    return ball && (!lock || lock->ballActive);
}

} // namespace

void AI_Simule::awake() {
    shotError = opponent::ErrorFor(
        opponent::DifficultyFromName(zb::Settings::shared().get("opponent.difficulty", "exact")));
}

float AI_Simule::normal(float sigma) {
    // An error size of zero gives exactly 0 and draws no random numbers.
    if (sigma <= 0)
        return 0;
    // Two uniform draws become one normally distributed value (Box-Muller). The lower bound keeps
    // log away from zero and limits the result to about 5.7 sigma.
    float u1 = std::max(zb::random::value(), 1e-7f), u2 = zb::random::value();
    return sigma * std::sqrt(-2.0f * std::log(u1)) * std::cos(2.0f * std::numbers::pi_v<float> * u2);
}

void AI_Simule::StartAI(CueController& c) {
    // Ends what is left of an earlier turn. It must come before turn_ changes, because StopAI
    // clears the drag flag on the controller of that earlier turn.
    StopAI();
    turn_ = &c;
    // The routine holds a reference to c across frames, so the controller must outlive it or
    // StopAI must be called first.
    startRoutine(WaitAndSimulate(c), "WaitAndSimulate");
}

void AI_Simule::StopAI() {
    stopRoutine("WaitAndSimulate");
    stopRoutine("rotateandShotCue");
    cancelInvoke("SpinWhiteBall");
    if (turn_)
        turn_->isAiDrag = false;
}

zb::Routine AI_Simule::WaitAndSimulate(CueController& c) {
    co_await zb::seconds(double(zb::random::range(1, 7)));
    beginPlan(c);
    std::size_t pockets = targetsAI ? targetsAI->targets.size() : 0;
    // One pocket per frame spreads the cost of the sphere casts. The count is taken once, but
    // planPocket checks the index again in case the list has become shorter.
    for (std::size_t q = 0; q < pockets; ++q) {
        planPocket(int(q), c);
        co_await zb::nextFrame();
    }
    endPlan(c);
}

void AI_Simule::PlanNow(CueController& c) {
    beginPlan(c);
    std::size_t pockets = targetsAI ? targetsAI->targets.size() : 0;
    for (std::size_t q = 0; q < pockets; ++q)
        planPocket(int(q), c);
    // No new stroke is started here, and one that is still turning the cue for an older plan is
    // stopped.
    stopRoutine("rotateandShotCue");
    if (!targetsAI || targetsAI->targets.empty() || !ghostComputed_)
        planPlainShot(c);
    else if (!targetBallController)
        targetBallController = BallsManager::Instance ? BallsManager::Instance->WHITEBALL : nullptr;
}

void AI_Simule::beginPlan(CueController& c) {
    ++plans;
    GameController* g = GameController::Instance;
    std::vector<int> hand;
    if (CardsManager* cards = CardsManager::Instance)
        hand = cards->rightDeck.GetListNumber();
    myBallsNo = opponent::PlannableRanks(hand, g && g->P2firstBallPot, aijokerpotted);
    BallsManager* registry = BallsManager::Instance;
    targetballs = registry ? registry->BALLS : std::vector<zb::Object*>{};
    haveBallTarget = false;
    targetPoint = {};
    bestCosine_ = 0;
    holleDistance = ballDistance = 0;
    // These values remain when ghost points exist but no shot is open. The stroke then goes toward
    // the last ghost point computed, with a reach of 40 and a hit value of 0.1.
    allDistance = 40;
    realHitAngle = 0.1f;
    chosenPocket = -1;
    ghostComputed_ = false;
    // The aim always starts from where the cue ball lies now, also when no pocket turns out open.
    cueBallStartPosition = c.object().position();
}

void AI_Simule::planPocket(int pocket, CueController& c) {
    auto* world = engine().system<zb::PhysicsWorld>();
    if (!world || !targetsAI || pocket < 0 || std::size_t(pocket) >= targetsAI->targets.size())
        return;
    Targets* target = targetsAI->targets[std::size_t(pocket)];
    if (!target)
        return;
    zb::Vec3 q = target->object().position();
    float r = c.radius;
    for (std::size_t i = 1; i < targetballs.size(); ++i) {
        zb::Object* ball = targetballs[i];
        if (!inPlay(ball))
            continue;
        int number = BallsManager::BallNumberFromTag(ball->tag());
        if (std::find(myBallsNo.begin(), myBallsNo.end(), number) == myBallsNo.end())
            continue;
        zb::Vec3 o = ball->position();
        zb::Vec3 u = planar(q - o).normalized();
        // A ball lying exactly on the pocket's aim point gives no direction to play it in.
        if (u.sqrLength() == 0)
            continue;
        // The ghost is where the cue ball's centre must be at contact, just under two radii behind
        // the ball on the pocket line. With r = 0.5, a ball at (0, 0) and a pocket at (4, 0), it
        // is (-0.995, 0).
        zb::Vec3 ghost = o - u * (1.99f * r);
        ghostComputed_ = true;
        if (!haveBallTarget)
            targetPoint = ghost;
        // The object ball's way to the pocket: the first thing met must be the pocket.
        auto toPocket = world->sphereCast(o + u * (2 * r), 0.99f * r, u);
        // The cast starts two radii ahead with a slightly smaller sphere, so it does not touch the
        // object ball itself. Hitting nothing, another ball or anything not tagged as a pocket
        // rules the shot out.
        if (!toPocket || toPocket->object().getComponent<LockZPosition>() ||
            toPocket->object().tag() != TableTags::Pot)
            continue;
        // The cue ball's way to the ghost point: nothing in between.
        zb::Vec3 cue = c.object().position();
        cueBallStartPosition = cue;
        zb::Vec3 toGhost = planar(ghost - cue);
        float l = toGhost.length();
        // The cue ball is already at the ghost point; dividing by l would give no usable
        // direction.
        if (l < 1e-4f)
            continue;
        zb::Vec3 v = toGhost / l;
        // The cast stops 0.02 r short so that the object ball does not count as an obstacle. For
        // equal balls of r = 0.5 in a straight shot, the centres are then 1.005 apart, while the
        // cast sphere would touch at 0.995.
        if (l - 0.02f * r > 0 && world->sphereCast(cue, 0.99f * r, v, l - 0.02f * r, c.wallAndBallMask))
            continue;
        float w = dot(u, v);
        // w is the cosine of the cut angle: 1 is a straight hit, 0 a right angle. As bestCosine_
        // starts at 0, cuts of 90 degrees or more are never chosen, and 0.9 beats 0.7 whatever the
        // distances.
        if (w > bestCosine_) {
            CheckSetCueBallPivot(c, cue);
            holleDistance = zb::distance(o, q);
            ballDistance = l;
            // The way of both balls together sets how far the cue is pulled back later.
            allDistance = l + holleDistance;
            bestCosine_ = realHitAngle = w;
            targetPoint = ghost;
            haveBallTarget = true;
            targetBallController = ball;
            chosenPocket = pocket;
        }
    }
}

void AI_Simule::endPlan(CueController& c) {
    if (!targetsAI || targetsAI->targets.empty() || !ghostComputed_) {
        planPlainShot(c);
    } else if (!targetBallController) {
        targetBallController = BallsManager::Instance ? BallsManager::Instance->WHITEBALL : nullptr;
    }
    zb::Vec3 ball = targetBallController ? targetBallController->position() : targetPoint;
    startRoutine(rotateandShotCue(cueBallStartPosition, targetPoint, ball, c), "rotateandShotCue");
}

void AI_Simule::planPlainShot(CueController& c) {
    zb::Vec3 cue = c.object().position();
    cueBallStartPosition = cue;
    zb::Object* nearest = nullptr;
    float best = 0;
    auto consider = [&](bool handOnly) {
        for (std::size_t i = 1; i < targetballs.size(); ++i) {
            zb::Object* ball = targetballs[i];
            if (!inPlay(ball))
                continue;
            int number = BallsManager::BallNumberFromTag(ball->tag());
            if (handOnly && std::find(myBallsNo.begin(), myBallsNo.end(), number) == myBallsNo.end())
                continue;
            float d = zb::distance(ball->position().xy(), cue.xy());
            if (!nearest || d < best) {
                nearest = ball;
                best = d;
            }
        }
    };
    consider(true);
    // Any ball in play is accepted only when none of the hand's balls is on the table.
    if (!nearest)
        consider(false);
    if (!targetsAI || targetsAI->targets.empty())
        zb::log::info("AI_Simule: no pocket aim points; a plain shot at the nearest ball");
    haveBallTarget = nearest != nullptr;
    targetBallController = nearest;
    // With no ball left, the aim is one unit along x from the cue ball, so there is still a
    // direction to turn to.
    targetPoint = nearest ? nearest->position() : cue + zb::Vec3{1, 0, 0};
    ballDistance = best;
    // A firm plain hit: three quarters of the pull at the default stroke factor.
    allDistance = 20;
    realHitAngle = 1;
}

void AI_Simule::CheckSetCueBallPivot(CueController& c, zb::Vec3 cueBall) {
    if (!targetBallController)
        return;
    auto* world = engine().system<zb::PhysicsWorld>();
    zb::Vec3 behind = planar(cueBall - targetBallController->position()).normalized();
    if (!world || behind.sqrLength() == 0)
        return;
    auto hit = world->sphereCast(cueBall, 0.1f * c.radius, behind, 1000, c.wallAndBallMask);
    // The spin is set after a delay under this name, which is how StopAI can cancel it when the
    // turn ends first.
    if (hit && hit->object().tag() != TableTags::Pot)
        invoke("SpinWhiteBall", float(zb::random::range(1, 3)), [this] { SpinWhiteBall(); });
}

void AI_Simule::SpinWhiteBall() {
    zb::Object* selector = turn_ ? turn_->cueSpinObject : nullptr;
    // The controller's own spin object comes first, then a search by name; if both fail, the spin
    // is left unchanged.
    if (!selector)
        selector = engine().find("BackgroundAlpha");
    if (selector)
        selector->sendMessage("SetSpinPosition");
}

zb::Routine AI_Simule::rotateandShotCue(zb::Vec3 cueBallPost, zb::Vec3 targetPost, zb::Vec3 /*targetBall*/,
                                        CueController& c) {
    cueRotation = zb::Quat{0, 0, 0, 0};
    // The cue-angle rule: the stroke runs from the cue ball toward the ghost point. A rotation about the
    // table normal needs no up axis, so the planner's switch of up axes has nothing to choose here.
    float angle = aiming::CueAngleDegrees(cueBallPost, targetPost) + normal(shotError.aimDegrees);
    cueRotation = zb::Quat::axisAngle(zb::Vec3::forward(), angle);
    if (c.cue) {
        double from = engine().time().time;
        // Compared with a tolerance (a blend never reaches bit-exact equality) and capped in time.
        while (zb::angleBetween(c.cue->rotation(), cueRotation) >= kOnTargetDegrees &&
               engine().time().time - from < kMaxTurnSeconds) {
            // Each frame closes a share of the remaining angle, about a twelfth at 60 frames a
            // second. The cap at 1 keeps a long frame from turning past the target: 0.3 s would
            // otherwise give 1.5.
            c.cue->setRotation(zb::slerp(c.cue->rotation(), cueRotation,
                                         std::min(1.0f, 5 * float(engine().time().deltaTime))));
            co_await zb::nextFrame();
        }
        // Removes the angle left by the tolerance or the time limit, so the stroke runs along the
        // planned line.
        c.cue->setRotation(cueRotation);
    }
    // The floor keeps a large negative draw from giving a zero or backward pull: a factor of -0.2
    // becomes 0.05, so a distance of 40 gives a reach of 2.
    float reach = allDistance * std::max(0.05f, 1 + normal(shotError.strength));
    ++shotsFired;
    // The pull sets shotBarSteps and startShoot together in its last physics step.
    co_await pullbackCue(c, ballDistance, reach, realHitAngle);
}
