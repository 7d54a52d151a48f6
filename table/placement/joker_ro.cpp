#include "table/placement/joker_ro.h"

#include "game/balls_manager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "table/fake_shadow_controller.h"
#include "table/lock_z_position.h"

#include <cmath>
#include <limits>

void JokerRo::setNewJokerPos(zb::Vec3 otherJoker, int ballNumber) {
    float side = object().inverseTransformPoint(otherJoker).x;
    zb::Vec3 place = side < 0 ? bottomPos : side > 0 ? topPos : zb::Vec3{0, 0, bottomPos.z};
    SetPos(place, ballNumber, true);
}

bool JokerRo::Blocked(zb::Vec3 place) const {
    BallsManager* registry = BallsManager::Instance;
    if (!registry)
        return false;
    for (auto* ball : registry->BALLS)
        if (ball && zb::distance(ball->position().xy(), place.xy()) < clearance)
            return true;
    return false;
}

zb::Vec3 JokerRo::FreePlace(zb::Vec3 place) const {
    // The usual search: step along -x until no ball is near. It is bounded by the cloth, so a row of balls
    // reaching the cushion cannot send it off the table or on for ever.
    zb::Vec3 p = place;
    while (Blocked(p)) {
        p.x -= searchStep;
        if (p.x < fieldMin.x)
            break;
    }
    if (p.x >= fieldMin.x && !Blocked(p))
        return p;
    // Every place of that row is taken: the nearest free place of the cloth on a grid of the same step.
    zb::Vec3 best = place;
    float bestDistance = std::numeric_limits<float>::max();
    for (float y = fieldMin.y; y <= fieldMax.y + 1e-4f; y += searchStep)
        for (float x = fieldMin.x; x <= fieldMax.x + 1e-4f; x += searchStep) {
            zb::Vec3 c{x, y, place.z};
            float d = zb::distance(c.xy(), place.xy());
            if (d < bestDistance && !Blocked(c)) {
                best = c;
                bestDistance = d;
            }
        }
    if (bestDistance == std::numeric_limits<float>::max())
        zb::log::error("JokerRo: no free place on the cloth; the joker ball goes back on its spot");
    else
        zb::log::info("JokerRo: the joker row is full; the joker ball goes to the nearest free place");
    return best;
}

void JokerRo::SetPos(zb::Vec3 place, int ballNumber, bool ballactive) {
    BallsManager* registry = BallsManager::Instance;
    if (!registry || ballNumber < 0 || std::size_t(ballNumber) >= registry->BALLS.size())
        return;
    zb::Object* ball = registry->BALLS[std::size_t(ballNumber)];
    if (!ball)
        return;
    if (!ballactive)
        place = topPos;
    // Off the cloth while the search runs, so the ball does not block its own place.
    ball->setPosition({0, 0, place.z});
    if (auto* body = ball->getComponent<zb::Rigidbody>()) {
        body->setVelocity({});
        body->setAngularVelocity({});
        body->setConstraints(zb::RigidbodyConstraints::FreezePositionZ);
        body->setMaxAngularVelocity(150);
    }
    place = FreePlace(place);
    ball->setPosition(place);
    ball->setActive(true);
    if (auto* lock = ball->getComponent<LockZPosition>()) {
        lock->setMeshVisible(true);
        lock->ballActive = true;
        lock->cancelInvoke("DisableMeshRenderer");
        lock->stopRoutine("HoldBallAwhile");
    }
    if (auto* shadow = ball->getComponent<FakeShadowController>())
        shadow->ActiveShadow();
}
