/*
 * Builds the rack and keeps parallel lists of each ball's object, renderer, body and
 * LockZPosition, all indexed by ball number with the cue ball at 0. RegisterCueBall must run first
 * because it sizes the lists that SetUp_ZembroStyle fills. Each numbered ball is cloned from the
 * template, entered in the lists and given a random free slot, which SlotPosition turns into a
 * place on the table. Once racked, update only passes the frame on to the shot controller.
 */
#include "table/balls_rack.h"

#include "game/balls_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/ball_renderer.h"
#include "table/lock_z_position.h"
#include "table/shot_controller.h"

#include <string>

void BallsRack::RegisterCueBall() {
    std::size_t n = std::size_t(SizeOf_EightBall);
    // The lists get their full size before the cue ball is checked, so racking can still index
    // them when it is missing.
    Balls.assign(n, nullptr);
    Renderers.assign(n, nullptr);
    RigidBodies.assign(n, nullptr);
    BallsZeroPos.assign(n, nullptr);
    if (!WhiteBall) {
        zb::log::error("BallsRack: the cue ball is not set");
        return;
    }
    WhiteBall->setTag("CueBall");
    Renderers[0] = WhiteBall->getComponent<zb::BallRenderer>();
    RigidBodies[0] = WhiteBall->getComponent<zb::Rigidbody>();
    BallsZeroPos[0] = WhiteBall->getComponent<LockZPosition>();
    Balls[0] = WhiteBall;
    if (RigidBodies[0])
        RigidBodies[0]->setMaxAngularVelocity(150);
    if (BallsManager::Instance)
        BallsManager::Instance->WHITEBALL = WhiteBall;
}

void BallsRack::SetUp_ZembroStyle() {
    if (!ballTemplate) {
        zb::log::error("BallsRack: the ball template is not set");
        return;
    }
    auto* sphere = ballTemplate->getComponent<zb::SphereCollider>();
    float r = sphere ? sphere->radius() : 0.24f;
    BallsManager* registry = BallsManager::Instance;
    for (int n = SizeOf_EightBall - 1; n >= 1; --n) {
        zb::Object& ball =
            engine().instantiate(*ballTemplate, ballTemplate->position(), ballTemplate->rotation());
        ball.setTemplate(false);
        auto* renderer = ball.getComponent<zb::BallRenderer>();
        // Ball n takes texture n - 1, as the cue ball has no entry in that list: ball 1 uses
        // texture 0 and ball 15 texture 14.
        if (renderer && registry && std::size_t(n - 1) < registry->BallTextures.size())
            renderer->setFace(registry->BallTextures[std::size_t(n - 1)]);
        ball.setTag("Ball" + std::to_string(n));
        auto* body = ball.getComponent<zb::Rigidbody>();
        Balls[std::size_t(n)] = &ball;
        Renderers[std::size_t(n)] = renderer;
        RigidBodies[std::size_t(n)] = body;
        BallsZeroPos[std::size_t(n)] = ball.getComponent<LockZPosition>();
        SortingZBBalls(ballSpace, r, n, ball, body);
        if (body)
            body->setMaxAngularVelocity(150);
    }
    if (registry) {
        // Published after the loop, so the registry receives filled lists.
        registry->BALLS = Balls;
        registry->RIGIDBODIES = RigidBodies;
    }
}

zb::Vec3 BallsRack::SlotPosition(float space, float bRadius, int row, int place) const {
    // With scale 1, radius 0.24 and space 1.03, row 1 lies about 0.445 further along x. Its place
    // 0 is at y + 0.24 and its place 1 at about y - 0.254.
    float s = ballTemplate->localScale().x;
    zb::Vec3 p0 = ballTemplate->position();
    return {p0.x + 2 * 0.9f * s * bRadius * space * float(row),
            p0.y + s * bRadius * float(row) - 2 * s * bRadius * space * float(place), p0.z};
}

void BallsRack::SortingZBBalls(float space, float bRadius, int counter, zb::Object& ball,
                               zb::Rigidbody* body) {
    // Checked before picking, so no index is drawn from an empty set of slots.
    if (slots.left() == 0) {
        zb::log::error("BallsRack: no rack slot left for ball " + std::to_string(counter));
        return;
    }
    int i =
        RackSlots::pickIndex(counter, slots.left(), [](int lo, int hi) { return zb::random::range(lo, hi); });
    int row = 0, place = 0;
    slots.take(i, row, place);
    zb::Vec3 p = SlotPosition(space, bRadius, row, place);
    // The new ball starts on the template, so B equals P0 here.
    ball.setPosition(p);
    (void)body;
}

void BallsRack::update() {
    if (ShotController* c = shotController())
        c->CheckShotEnd();
}
