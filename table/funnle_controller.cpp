/*
 * Queues potted balls and feeds them into the net through one timed routine. PutA_ball only adds
 * to the list; Drop_balls starts the routine, and releasing_ keeps a second one from walking the
 * same list. The list is emptied at the end of a run, not ball by ball.
 */
#include "table/funnle_controller.h"

#include "game/balls_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "table/lock_z_position.h"

void FunnleController::awake() {
    if (!claimInstance())
        return;
}

void FunnleController::onDestroy() {
    releaseInstance();
}

void FunnleController::PutA_ball(zb::Object* ball) {
    if (ball)
        DROPLIST.push_back(ball);
}

void FunnleController::Drop_balls() {
    if (DROPLIST.empty() || releasing_)
        return;
    startRoutine(release(), "Drop_balls");
}

zb::Routine FunnleController::release() {
    releasing_ = true;
    co_await zb::seconds(arrayinterval);
    BallsManager* registry = BallsManager::Instance;
    // Balls potted while the release runs join its end.
    for (std::size_t i = 0; i < DROPLIST.size(); ++i) {
        // Read by index, because a ball added during the waits can reallocate the list and would
        // invalidate an iterator.
        zb::Object* ball = DROPLIST[i];
        auto* lock = ball->getComponent<LockZPosition>();
        if (lock)
            lock->setMeshVisible(true);
        if (registry && registry->DROP_NETPOS)
            ball->setPosition(registry->DROP_NETPOS->position());
        if (auto* sphere = ball->getComponent<zb::SphereCollider>(); sphere && registry)
            sphere->setMaterial(registry->NETMAT);
        if (auto* body = ball->getComponent<zb::Rigidbody>()) {
            // A parked ball is fully frozen by LockZPosition, so the constraints must go before
            // velocity and impulse can move it.
            body->setConstraints(zb::RigidbodyConstraints::None);
            body->setVelocity({0, 0, registry ? registry->DROP_VELO : 5.0f});
            zb::Vec3 push = funnel ? funnel->forward() : zb::Vec3{0, -1, 0};
            body->addForce(push.normalized(), zb::ForceMode::Impulse);
        }
        if (lock)
            lock->StartNetMovingSound();
        ++released;
        double from = engine().time().time;
        while (engine().time().time - from < loopDuration)
            co_await zb::nextFrame();
    }
    // No wait lies between the last size check and this clear, so no newly added ball is lost.
    ResetDroplist();
    releasing_ = false;
}
