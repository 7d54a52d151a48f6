/*
 * Drags an object ball by pointer: the press stores its number, each drag event moves it only
 * while that number is set, and the release clears it.
 */
#include "table/placement/test_mode.h"

#include "game/balls_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

#include <vector>

void TestMode::onPointerDown(const zb::PointerEvent&) {
    if (!enabled)
        return;
    int n = BallsManager::BallNumberFromTag(object().tag());
    ballNumber = n > 0 ? n : 0;
}

void TestMode::onPointerDrag(const zb::PointerEvent& e) {
    BallsManager* registry = BallsManager::Instance;
    if (!enabled || ballNumber == 0 || (registry && registry->if_CUEONHAND))
        return;
    zb::Camera* camera = zb::Camera::main(engine());
    if (!camera)
        return;
    zb::Vec3 p = camera->screenToWorldPoint({e.screenPosition.x, e.screenPosition.y, 0});
    std::vector<zb::Vec3> others;
    // The dragged ball is left out, or its own position would block any move shorter than 0.38 in
    // both x and y.
    if (registry)
        for (std::size_t i = 1; i < registry->BALLS.size() && i <= 15; ++i)
            if (zb::Object* ball = registry->BALLS[i]; ball && ball != &object())
                others.push_back(ball->position());
    if (placement::NearAnyBall(p.xy(), others))
        return;
    // A pointer beyond the cloth, say at x = 6, leaves the ball at the edge, x = 5.202874.
    object().setPosition(placement::TestModePosition(p, object().position().z, tableBounds));
    if (auto* body = object().getComponent<zb::Rigidbody>()) {
        body->setVelocity({});
        body->setAngularVelocity({});
    }
}
