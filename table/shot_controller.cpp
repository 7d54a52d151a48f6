/*
 * Carries a shot from the strike to its verdict. Each physics step first corrects the cue ball's
 * first contact and then turns a pending request into one impulse. The strike raises dataXchange
 * and stamps the physics step count; CheckShotEnd uses both to wait for the balls to rest before
 * CheckLogic judges the shot and hands over to the subclass's NextTurn. The cue ball's layer is
 * shared state too: while it is CueTravel, the first contact has still to be settled.
 */
#include "table/shot_controller.h"

#include "audio/table_sounds.h"
#include "game/balls_manager.h"
#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/renderer.h"
#include "table/aiming/aim_rules.h"
#include "table/fake_shadow_controller.h"
#include "table/lock_z_position.h"
#include "table/placement/joker_ro.h"
#include "table/power/power_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

// The radius uses the x scale alone: a sphere of 0.5 at scale 0.48 gives 0.24. Without a sphere
// collider the default stays. The cue is centred on the ball but keeps its own depth.
void ShotController::awake() {
    rb = object().getComponent<zb::Rigidbody>();
    if (auto* sphere = object().getComponent<zb::SphereCollider>())
        radius = sphere->radius() * object().localScale().x;
    if (cue) {
        zb::Vec3 p = object().position();
        cue->setPosition({p.x, p.y, cue->position().z});
    }
    chkLogicDone = false;
}

// The correction looks at motion from earlier steps, so it goes first; a strike made here is swept
// from the next step on.
void ShotController::fixedUpdate() {
    FirstCollision();
    MyShot();
}

bool ShotController::onTravelLayer() const {
    return object().layer() == TableLayers::CueTravel;
}

// Clearing startShoot at the end makes one request give one impulse. A request with no power steps
// is not consumed and stays pending.
void ShotController::MyShot() {
    if (shotBarSteps <= 0 || !startShoot || !rb)
        return;
    strikeStarted();
    BallsManager* registry = BallsManager::Instance;
    if (registry)
        for (auto* body : registry->RIGIDBODIES)
            if (body)
                body->setMaxAngularVelocity(150);
    // Leftover linear motion would add to the impulse and bend the shot.
    rb->setVelocity({});

    zb::Vec3 centre = object().position();
    zb::Vec3 from = posDetector ? posDetector->position() : centre;
    // A detector practically on the centre gives no direction, so the force becomes zero instead
    // of normalizing a zero-length vector.
    zb::Vec3 d = zb::distance(from, centre) < 0.00001f ? zb::Vec3{} : (centre - from).normalized();
    // Without this layer change FirstCollision returns at once, so only shots aimed at a legal
    // ball are corrected.
    if (ballCollideFirst)
        object().setLayer(TableLayers::CueTravel);
    // A stat of 4 gives k = 5 * 0.001 + 0.05 = 0.055, so 50 steps along x make an impulse of 2.75.
    float k = (strikePowerStat() + 1) * 0.001f + 0.05f;
    zb::Vec3 force{d.x * float(shotBarSteps) * k, d.y * float(shotBarSteps) * k, 0};
    // The striking point is chosen in the shot's frame; a real cue tip meets the ball within about half a
    // radius of its centre.
    zb::Vec3 offset = power::StrikeOffset(TrickShotPoint, d, power::kMaxStrikeOffsetRadii * radius);
    rb->addForceAtPosition(force, centre + offset, zb::ForceMode::Impulse);

    if (registry) {
        registry->BALLS_IN_MOTION = true;
        registry->CUE_DROP = false;
        registry->strikeStep = engine().time().physicsStepCount;
    }
    // Start values for the sweep: the first step after the strike interpolates from zero travel
    // and zero motion.
    initShotPos = centre;
    touchedBallSinceStrike_ = false;
    travelledLastStep_ = 0;
    velocityLastStep_ = angularVelocityLastStep_ = {};
    circleShotPos = CircleRender ? CircleRender->position() : centre;
    shotDirection = {d.x, d.y, 0};
    dataXchange = true;
    startShoot = false;
    shotRollSeconds = 0;
    ++strikes;
    // The volume takes the sum of the components, not the length: 2.75 along x gives about 1.53,
    // the same force at 45 degrees about 2.16.
    playShotSound((std::abs(force.x) + std::abs(force.y) + std::abs(force.z)) / 1.8f);
    HideAllControls();
}

// Cushions, tagged "bumper", do not count. FirstCollision reads the flag in a later step and then
// leaves the motion to the physics.
void ShotController::onCollisionEnter(const zb::Collision& collision) {
    const std::string& other = collision.object().tag();
    if (other.find("Ball") != std::string::npos && other != object().tag())
        touchedBallSinceStrike_ = true;
}

// Sweeps the ball's sphere from the strike point over the whole distance travelled so far, so a
// ball passed between two steps is still found. Leaving the travel layer ends the correction for
// this shot.
void ShotController::FirstCollision() {
    if (!ballCollideFirst || !onTravelLayer())
        return;
    BallsManager* registry = BallsManager::Instance;
    if (registry && registry->if_CUEONHAND)
        return;
    auto* world = engine().system<zb::PhysicsWorld>();
    if (!world || !rb)
        return;
    // The physics met the first ball at the moment of impact, where the sweep would have put the cue ball:
    // there is nothing left to correct, only the layer to restore.
    if (touchedBallSinceStrike_) {
        object().setLayer(TableLayers::CueBall);
        return;
    }
    zb::Vec3 now = object().position();
    float travelled = zb::distance(initShotPos.xy(), now.xy());
    zb::Vec3 velocity = rb->velocity(), spin = rb->angularVelocity();
    if (travelled <= 0)
        return;
    auto hit = world->sphereCast(initShotPos, radius, shotDirection, travelled, layerMask,
                                 zb::QueryTriggerInteraction::Ignore);
    // Nothing valid was met yet, so this step's travel and motion become the baseline for the next
    // step's interpolation.
    if (!hit || !hit->collider || hit->collider->isTrigger() || hit->object().tag() == object().tag()) {
        travelledLastStep_ = travelled;
        velocityLastStep_ = velocity;
        angularVelocityLastStep_ = spin;
        return;
    }
    // Back to the touching point with the motion it had there: the cloth changes the motion smoothly over
    // a step, so the touching point's share of the last step's travel gives it.
    float span = travelled - travelledLastStep_;
    // With 1.0 travelled last step, 1.5 now and a hit at 1.2, f is 0.4: 60% of the earlier motion
    // and 40% of the present one. A tiny span takes the present motion and avoids dividing by
    // almost zero.
    float f = span > 1e-6f ? std::clamp((hit->distance - travelledLastStep_) / span, 0.0f, 1.0f) : 1.0f;
    // The place comes from the ghost circle saved at the strike, so the ball meets its target
    // where the aim showed it; the sweep's distance only sets the motion. Depth is kept.
    object().setPosition({circleShotPos.x, circleShotPos.y, now.z});
    rb->setVelocity(zb::lerp(velocityLastStep_, velocity, f));
    rb->setAngularVelocity(zb::lerp(angularVelocityLastStep_, spin, f));
    object().setLayer(TableLayers::CueBall);
}

// BALLS and RIGIDBODIES are read as parallel lists. Entries lacking a ball or body are skipped, as
// are balls out of play; a ball without a lock counts as in play.
bool ShotController::AllBallsResting() const {
    BallsManager* registry = BallsManager::Instance;
    if (!registry)
        return true;
    for (std::size_t i = 0; i < registry->BALLS.size(); ++i) {
        zb::Object* ball = registry->BALLS[i];
        zb::Rigidbody* body = i < registry->RIGIDBODIES.size() ? registry->RIGIDBODIES[i] : nullptr;
        if (!ball || !body)
            continue;
        auto* lock = ball->getComponent<LockZPosition>();
        if (lock && !lock->ballActive)
            continue;
        if (!zb::approxEqual(body->velocity(), {}) || !zb::approxEqual(body->angularVelocity(), {}))
            return false;
    }
    return true;
}

void ShotController::CheckShotEnd() {
    if (!dataXchange)
        return;
    // For a strike stamped at step 100 the check waits until the count reads 101. Before that the
    // balls may still look at rest, and the shot would be judged before it began.
    BallsManager* registry = BallsManager::Instance;
    // The strike is applied by the physics step after the one that asked for it.
    if (registry && engine().time().physicsStepCount <= registry->strikeStep)
        return;
    shotRollSeconds += engine().time().deltaTime;
    if (!AllBallsResting()) {
        if (shotRollSeconds < maxShotSeconds)
            return;
        // A ball that never settles (a physics fault) must not hang the match: stop every ball and judge.
        int stopped = 0;
        // Unlike AllBallsResting, this also stops moving bodies that are out of play.
        if (registry)
            for (auto* body : registry->RIGIDBODIES)
                if (body && (!zb::approxEqual(body->velocity(), {}) ||
                             !zb::approxEqual(body->angularVelocity(), {}))) {
                    body->sleep();
                    ++stopped;
                }
        zb::log::error("shot still rolling after " + std::to_string(int(shotRollSeconds)) + " s: stopped " +
                       std::to_string(stopped) + " balls and judged it");
    }
    if (registry)
        registry->BALLS_IN_MOTION = false;
    // Cleared before judging, so the following frames return early and a shot is judged once.
    dataXchange = false;
    CheckLogic();
}

// Only the cue's renderers are switched off; its object stays active, whereas the marker and the
// guides are deactivated.
void ShotController::HideAllControls() {
    controlsShown = false;
    if (cue)
        for (auto* r : cue->getComponentsInChildren<zb::Renderer>(true))
            r->setEnabled(false);
    if (ballHand)
        ballHand->setActive(false);
    if (TargetLine)
        TargetLine->setActive(false);
}

// The routine's name is the key by which StopShot cancels it.
void ShotController::ShowControls() {
    startRoutine(ShowAllControls(true), "ShowAllControls");
    if (ballHand)
        ballHand->setActive(true);
}

// Drops a pending request and leaves a running shot unjudged. The lead-in is stopped as well, or
// it would bring the controls back after they were hidden.
void ShotController::StopShot() {
    startShoot = false;
    dataXchange = false;
    stopRoutine("ShowAllControls");
    HideAllControls();
}

void ShotController::TapTurn() {
    if (hooks.StartCueRot)
        hooks.StartCueRot();
}

// The layer is restored ahead of the early return, so it happens even without a game controller.
// The verdict is carried out and recorded before NextTurn, which may already prepare the next
// shot.
void ShotController::CheckLogic() {
    GameController* g = GameController::Instance;
    restoreCueLayer();
    if (!g)
        return;
    ShotVerdict verdict = g->JudgeRecordedShot(tableKind());
    countJokerCoins(*g, verdict.jokerCoins);
    if (verdict.loseJokerRight)
        loseJokerRight(*g);
    if (verdict.respotCueBall)
        respotCueBall();
    if (verdict.respotJokers)
        JokerBallPosition();
    chkLogicDone = true;
    auto* lock = object().getComponent<LockZPosition>();
    g->RecordJudgedShot(verdict.openingShot, IsLocalPlayer(), lock ? lock->ballNumber : 0);
    NextTurn();
}

// A shot that met no ball ends still on the travel layer.
void ShotController::restoreCueLayer() {
    if (onTravelLayer())
        object().setLayer(TableLayers::CueBall);
}

void ShotController::JokerBallPosition() {
    GameController* g = GameController::Instance;
    BallsManager* registry = BallsManager::Instance;
    if (!g)
        return;
    JokerRo* spot = jokerPost ? jokerPost->getComponent<JokerRo>() : nullptr;
    // Ball numbers serve as indices here, so reading ball 15 needs at least 16 entries.
    if (spot && registry && registry->BALLS.size() >= 16) {
        for (int b : g->JokerPoted) {
            if (b != 14 && b != 15)
                continue;
            // If 15 was potted and 14 is still in play, 15 is placed with regard to 14's position;
            // if 14 is down too, SetPos handles it without one.
            int o = b == 15 ? 14 : 15;
            zb::Object* other = registry->BALLS[std::size_t(o)];
            auto* lock = other ? other->getComponent<LockZPosition>() : nullptr;
            if (other && lock && lock->ballActive)
                spot->setNewJokerPos(other->position(), b);
            else
                spot->SetPos({}, b, false);
        }
    } else if (!g->JokerPoted.empty()) {
        zb::log::error("JokerBallPosition: no joker spot on the table");
    }
    // Emptied even when no spot was found, so the next shot does not handle the same jokers again.
    g->JokerPoted = {};
}

// A filled hook replaces everything below, including the setting of CUE_DROP.
void ShotController::WhiteBallPosition() {
    if (hooks.WhiteBallPosition) {
        hooks.WhiteBallPosition();
        return;
    }
    // A table without the placement component (a headless run): the first point of the break arc, one
    // degree apart, that no object ball is near.
    BallsManager* registry = BallsManager::Instance;
    zb::Object* breakPoint = BreakPoint ? BreakPoint : registry ? registry->BREAK_POINT : nullptr;
    zb::Vec3 b = breakPoint ? breakPoint->position() : object().position();
    // With a break point angle of 0 and a viewAngle of 90, the first angle tried is -44 degrees.
    float start = (breakPoint ? breakPoint->eulerAngles().y : 0) + viewAngle * -0.5f;
    auto free = [&](zb::Vec2 p) {
        if (!registry)
            return true;
        // Entry 0, the cue ball, is left out. The limit of 0.5 is just over two default radii
        // (0.48), so the balls do not overlap.
        for (std::size_t i = 1; i < registry->BALLS.size(); ++i) {
            zb::Object* ball = registry->BALLS[i];
            auto* lock = ball ? ball->getComponent<LockZPosition>() : nullptr;
            if (ball && (!lock || lock->ballActive) && zb::distance(ball->position().xy(), p) < 0.5f)
                return false;
        }
        return true;
    };
    // Stays at the break point itself if none of the 360 places is free.
    zb::Vec2 spot = b.xy();
    for (int k = 1; k <= 360; ++k) {
        float a = (start + float(k)) * zb::kDegToRad;
        zb::Vec2 p{b.x + std::sin(a) * viewRadius, b.y + std::cos(a) * viewRadius};
        if (free(p)) {
            spot = p;
            break;
        }
    }
    PlaceCueBall({spot.x, spot.y, -0.24f});
    if (ballHand)
        ballHand->setPosition({spot.x, spot.y + 0.1f, ballHand->position().z});
    if (registry)
        registry->CUE_DROP = true;
}

void ShotController::TurnCueToward(zb::Vec3 target, float blend) {
    if (!cue)
        return;
    cue->setRotation(aiming::TurnCueToward(cue->rotation(), object().position(), target, blend));
}

void ShotController::playShotSound(float volume) {
    TableSounds::Play("cueShot", volume);
}

void ShotController::PlaceCueBall(zb::Vec3 place) {
    object().setPosition(place);
    if (rb) {
        // Otherwise the ball would roll away from its new place with its old motion.
        rb->setVelocity({});
        rb->setAngularVelocity({});
        rb->setConstraints(zb::RigidbodyConstraints::FreezePositionZ);
        rb->setMaxAngularVelocity(150);
    }
    if (auto* lock = object().getComponent<LockZPosition>()) {
        lock->ballActive = true;
        lock->setMeshVisible(true);
        // A hide still scheduled from the potting would make the ball vanish again after it was
        // placed.
        lock->cancelInvoke("DisableMeshRenderer");
    }
    if (auto* shadow = object().getComponent<FakeShadowController>())
        shadow->ActiveShadow();
}
