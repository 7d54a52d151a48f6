/*
 * Moves the cue ball by writing its position directly, in two ways that share the shot controller
 * and the flags in BallsManager. A hand drag runs as press, drag, release: the press needs
 * CUE_DROP and sets if_CUEONHAND, without which the other two messages do nothing, and the release
 * clears it and starts the controller's ShowAllControls. A re-spot comes in through the
 * controller's WhiteBallPosition hook, searches for a free point from FirstPos, and then sets
 * CUE_DROP so that the ball can be taken in hand.
 */
#include "table/placement/cue_ball_placement.h"

#include "game/balls_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "table/cue_controller.h"
#include "table/fake_shadow_controller.h"
#include "table/lock_z_position.h"
#include "table/shot_controller.h"
#include "table/solo_cue_controller.h"

#include <string>

using zb::Vec2;
using zb::Vec3;

void CueBallPlacement::awake() {
    if (!controller)
        controller = object().getComponent<ShotController>();
    handleMessage("OnMouseDownCueBall", [this] { OnMouseDownCueBall(); });
    handleMessage("OnMouseDragCueBall", [this] { OnMouseDragCueBall(); });
    handleMessage("OnMouseUpCueBall", [this] { OnMouseUpCueBall(); });
    if (controller)
        controller->hooks.WhiteBallPosition = [this] { WhiteBallPosition(); };
}

// A FirstPos of exactly zero counts as unset; another value already stored there is kept.
void CueBallPlacement::start() {
    // The re-spot starts from the marker's own point (GetRightMostAnglePoint) until the first re-spot.
    if (controller && controller->FirstPos == Vec3::zero())
        controller->FirstPos = Vec3(GetRightMostAnglePoint(), 0);
}

zb::Object* CueBallPlacement::breakMarker() const {
    if (controller && controller->BreakPoint)
        return controller->BreakPoint;
    return BallsManager::Instance ? BallsManager::Instance->BREAK_POINT : nullptr;
}

// Without a marker the area stays at the origin with yaw 0; without a controller it keeps
// viewAngle 0 and viewRadius 1.
placement::BreakArea CueBallPlacement::area() const {
    placement::BreakArea a;
    if (zb::Object* marker = breakMarker()) {
        a.breakPoint = marker->position();
        a.breakYaw = marker->eulerAngles().y;
    }
    if (controller) {
        a.viewAngle = controller->viewAngle;
        a.viewRadius = controller->viewRadius;
    }
    return a;
}

// ballradius is passed on as the arc step in degrees, not as a length: with yaw 0 and viewAngle
// 90, step 45 gives angle 0, the point viewRadius away from the marker along +y.
Vec2 CueBallPlacement::OneOnOneGabPoint(int ballradius) const {
    return placement::OneOnOneGabPoint(area(), ballradius);
}

Vec2 CueBallPlacement::GetRightMostAnglePoint() const {
    return placement::GetRightMostAnglePoint(area());
}

// Slot 0 and empty slots are left out, so an index in the result need not match a ball number.
std::vector<Vec3> CueBallPlacement::objectBallPositions() const {
    std::vector<Vec3> out;
    if (BallsManager* registry = BallsManager::Instance)
        for (std::size_t i = 1; i < registry->BALLS.size() && i <= 15; ++i)
            if (zb::Object* ball = registry->BALLS[i])
                out.push_back(ball->position());
    return out;
}

// The highlight keeps its own z; `at` is ignored when hiding, so callers may pass an empty vector.
void CueBallPlacement::showHighlight(bool show, Vec3 at) {
    zb::Object* h = controller ? controller->ballMoveHighLight : nullptr;
    if (!h)
        return;
    if (show)
        h->setPosition({at.x, at.y, h->position().z});
    h->setActive(show);
}

void CueBallPlacement::OnMouseDownCueBall() {
    BallsManager* registry = BallsManager::Instance;
    if (!registry || !registry->CUE_DROP || !controller)
        return;
    registry->if_CUEONHAND = true;
    if (controller->cue)
        for (auto* r : controller->cue->getComponentsInChildren<zb::Renderer>(true))
            r->setEnabled(false);
    if (controller->ballHand)
        controller->ballHand->setActive(false);
    if (controller->TargetLine)
        controller->TargetLine->setActive(false);
    controller->movingWhiteBall = true;
    // Remembered before the first drag moves the ball, because a release on top of another ball
    // returns it here.
    controller->ballSelectPosition = object().position();
    showHighlight(true, controller->ballSelectPosition);
}

void CueBallPlacement::OnMouseDragCueBall() {
    BallsManager* registry = BallsManager::Instance;
    if (!registry || !registry->if_CUEONHAND)
        return;
    auto* input = engine().system<zb::InputSystem>();
    zb::Camera* camera =
        controller && controller->mainCamera ? controller->mainCamera : zb::Camera::main(engine());
    zb::Object* marker = breakMarker();
    if (!input || !camera || !marker)
        return;
    // The pointer itself is tested against the object balls, before the point is pulled into the
    // half disc. The final place can therefore differ from the tested one, and the release checks
    // for overlap again.
    Vec2 screen = input->pointerPosition();
    Vec3 P = camera->screenToWorldPoint({screen.x, screen.y, 0});
    // Over another ball: the cue ball waits where it is.
    if (placement::NearAnyBall(P.xy(), objectBallPositions()))
        return;
    // The second conversion uses the cue ball's own depth, so the point lies in the plane the ball
    // moves in.
    float depth = camera->worldToScreenPoint(object().position()).z;
    P = camera->screenToWorldPoint({screen.x, screen.y, depth});
    // With the marker at (2, 0, 0) and the pointer at (0, 0), the distance is 2, so the ball goes
    // to x = 2 - 2 / 2 = 1. A pointer at x = 3 gives x = 2, since the ball may not pass the
    // marker.
    Vec3 to = placement::HandDragPosition(P, marker->position(), object().position().z);
    object().setPosition(to);
    if (controller && controller->rb) {
        controller->rb->setVelocity({});
        controller->rb->setAngularVelocity({});
    }
    object().setLayer(TableLayers::CueTravel);
    showHighlight(true, to);
}

void CueBallPlacement::OnMouseUpCueBall() {
    if (BallsManager::Instance && BallsManager::Instance->if_CUEONHAND)
        HoldWhiteBallRelease();
}

void CueBallPlacement::HoldWhiteBallRelease() {
    if (!controller)
        return;
    controller->canMove = false;
    object().setLayer(TableLayers::CueBall);
    if (BallsManager::Instance)
        BallsManager::Instance->if_CUEONHAND = false;
    if (auto* physics = engine().system<zb::PhysicsWorld>()) {
        bool onBall = false;
        // The ball's own collider can be among the hits and must be skipped, or the ball could
        // count as lying on itself. Hits such as the cloth or cushions don't matter: only a ball's
        // name or a tag numbered 1 to 15 does.
        for (zb::Collider* c : physics->overlapSphere(object().position(), controller->radius)) {
            zb::Object& o = c->object();
            if (&o == &object())
                continue;
            int n = BallsManager::BallNumberFromTag(o.tag());
            if (o.name() == "Ball(Clone)" || (n >= 1 && n <= 15))
                onBall = true;
        }
        if (onBall)
            RessetPosition(controller->ballSelectPosition);
    }
    controller->movingWhiteBall = false;
    showHighlight(false, {});
    // ShowAllControls is reached through the concrete controller type, so the cast picks the table
    // in use; the routine is started on that controller, not on this component.
    if (auto* two = dynamic_cast<CueController*>(controller))
        two->startRoutine(two->ShowAllControls(false), "ShowAllControls");
    else if (auto* solo = dynamic_cast<Solo_CueController*>(controller))
        solo->startRoutine(solo->ShowAllControls(false), "ShowAllControls");
}

// Both velocities are cleared so that the ball doesn't carry earlier motion on from its new place.
void CueBallPlacement::RessetPosition(Vec3 position) {
    object().setPosition(position);
    if (controller && controller->rb) {
        controller->rb->setVelocity({});
        controller->rb->setAngularVelocity({});
    }
}

void CueBallPlacement::WhiteBallPosition() {
    if (!controller)
        return;
    Vec3 first = controller->FirstPos;
    Vec3 start{first.x, first.y, placement::kBallZ};
    if (zb::Rigidbody* body = controller->rb) {
        body->setVelocity({});
        body->setAngularVelocity({});
        // Holds the ball at its cloth depth while leaving it free to roll in x and y.
        body->setConstraints(zb::RigidbodyConstraints::FreezePositionZ);
        body->setMaxAngularVelocity(150);
    }
    object().setPosition(start);

    // Every registered ball, the cue ball (now on the start point) first.
    std::vector<Vec3> balls{start};
    for (Vec3 p : objectBallPositions())
        balls.push_back(p);
    // The cue ball at the front of the list blocks the start point: the search probes at z 0 and
    // the ball lies at -0.24, a distance of 0.24 against a clearance of 0.5. The search thus moves
    // on to arc step 1 and from there tests only the object balls. For a ball on the cloth the
    // same depth gap leaves about 0.44 of clearance in the table plane.
    lastRespot_ = placement::FindRespot(first.xy(), balls, area(), tableBounds);
    if (lastRespot_.fellBack)
        zb::log::info(lastRespot_.found
                          ? "Cue ball re-spot: the whole arc is blocked, placed at the nearest free point"
                          : "Cue ball re-spot: no free point on the table, left at the start point");
    Vec2 p = lastRespot_.point;
    object().setPosition({p.x, p.y, placement::kBallZ});

    if (auto* lock = object().getComponent<LockZPosition>()) {
        lock->ballActive = true;
        // A pending hide from the pot must not hide the ball that is back on the table.
        lock->cancelInvoke("DisableMeshRenderer");
        lock->setMeshVisible(true);
    }
    if (auto* shadow = object().getComponent<FakeShadowController>())
        shadow->ActiveShadow();
    if (zb::Object* hand = controller->ballHand)
        hand->setPosition({p.x, p.y + 0.1f, hand->position().z});
    if (zb::Object* h = controller->ballMoveHighLight)
        h->setPosition({p.x, p.y, h->position().z});

    // FirstPos is read at the top of this method, so it is renewed only now, from the marker's
    // current place, for the next re-spot.
    controller->FirstPos = Vec3(GetRightMostAnglePoint(), 0);
    if (BallsManager::Instance)
        BallsManager::Instance->CUE_DROP = true;
}
