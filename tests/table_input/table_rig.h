/*
 * Builds a playable table in code and lets a test play it one frame at a time. The Rig constructor
 * creates the camera, managers, cue, guide lines, cue ball, cushions and touch areas, and wires
 * them together through plain pointers. A test then injects events at pixels computed by screen(),
 * calls frame() or run(), and reads the results from those same pointers. The engine owns the
 * scene objects, so the pointers are valid as long as the Rig lives. GameManager and
 * ClickToPoint::touchPointactive are shared by the whole process, so the Rig resets them when it
 * is built and when it is destroyed, and two rigs must not be alive at once.
 */
#pragma once
// A small solo table on the headless engine with the player's controls: the cue ball with its shot
// controller, aim and placement; a cue with its detector; the guide lines; a few object balls and
// cushions; the drag and tap areas; the power bar; the touch dispatcher. Input is injected through the
// InputSystem and frames are run by hand, so a test sees exactly which frame an effect appears in.
#include "game/balls_manager.h"
#include "game/card_deck.h"
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "table/aiming/cue_aiming.h"
#include "table/cue_controller.h"
#include "table/lock_z_position.h"
#include "table/placement/cue_ball_placement.h"
#include "table/power/shot_bar_controller.h"
#include "table/power/spin_controller.h"
#include "table/shot_controller.h"
#include "table/solo_cue_controller.h"
#include "table/touch/click_to_point.h"
#include "table/touch/cue_ball_touch.h"
#include "table/touch/cue_stick_motor.h"
#include "table/touch/touch_controller.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rig {

inline constexpr float kFrame = 1.0f / 60;
inline constexpr int kCanvasLayer = 13;
inline constexpr int kControlsLayer = 5;

// Pointer events on colliders: the nearest collider along the camera's ray, on the layers a ray cast sees
// by default (what the engine's world hit tester does).
class ColliderPointerTester : public zb::PointerHitTester {
public:
    // Keeps a reference, so the physics world must outlive the tester.
    explicit ColliderPointerTester(zb::PhysicsWorld& world) : world_(world) {}
    std::optional<zb::PointerHit> hit(const zb::PointerQuery& q) override {
        // A query without a ray has nothing to cast and counts as a miss.
        if (!q.ray)
            return std::nullopt;
        // The default layers leave out the ignore-raycast layer, so the tap area gets no pointer
        // events through this tester.
        auto h = world_.raycast(q.ray->origin, q.ray->direction, zb::kInfinity, zb::kDefaultRaycastLayers);
        if (!h)
            return std::nullopt;
        return zb::PointerHit{&h->object(), h->point, h->distance, false};
    }

private:
    zb::PhysicsWorld& world_;
};

// Records the named messages its object receives.
class MessageProbe : public zb::Component {
public:
    // Kept in order of arrival, repeats included. It grows until the test clears it.
    std::vector<std::string> got;
    std::vector<std::string> names{"OnTouchDown", "OnTouchMoved", "OnTouchUp", "OnTouchStay", "OnTouchExit"};

protected:
    void awake() override {
        // The handler takes its own copy of the name. A reference to the loop variable would
        // dangle once awake() returns.
        for (const std::string& n : names)
            handleMessage(n, [this, n](const std::any&) { got.push_back(n); });
    }
};

struct RigOptions {
    bool twoPlayer = false;
    // Turned off by tests that need no bar or add one with other heights through addPowerBar.
    bool powerBar = true;
};

struct Rig {
    zb::PhysicsWorld physics;
    // Held by pointer so that the destructor can end the engine early, while the physics and input
    // systems declared around it still exist.
    std::unique_ptr<zb::Engine> engineOwner = std::make_unique<zb::Engine>();
    zb::Engine& engine = *engineOwner;
    zb::InputSystem input;
    // Must be declared after the physics world it refers to.
    ColliderPointerTester tester{physics};

    zb::Camera* camera = nullptr;
    GameController* game = nullptr;
    BallsManager* balls = nullptr;
    zb::Object* cueBall = nullptr;
    ShotController* controller = nullptr;
    // Exactly one of solo and two is set, depending on RigOptions; the other stays null. The
    // controller pointer above refers to whichever exists, so tests for both tables can share it.
    Solo_CueController* solo = nullptr; // the solo table's controller
    CueController* two = nullptr;       // the two-player table's controller
    CueAiming* aim = nullptr;
    CueBallPlacement* placement = nullptr;
    zb::Object* cue = nullptr;
    zb::Object* posDetector = nullptr;
    zb::Object* targetLine = nullptr;
    zb::LineRenderer *line = nullptr, *line1 = nullptr, *line2 = nullptr, *line3 = nullptr, *line3o = nullptr;
    zb::Object* circle = nullptr;
    zb::Object* wrongBall = nullptr;
    zb::Object* canvas = nullptr;
    zb::Object* clickCanvas = nullptr;
    ClickToPoint* tap = nullptr;
    zb::Object* bar = nullptr;
    ShotBarController* shotBar = nullptr;
    zb::Object* handle = nullptr;
    zb::Object* bottom = nullptr;
    zb::TextLabel* powerText = nullptr;
    TouchController* dispatcher = nullptr;
    // Indexed by ball number. Slot 0 stays empty, because the cue ball has its own pointer.
    std::vector<zb::Object*> objectBalls = std::vector<zb::Object*>(16, nullptr);
    zb::Object* breakPoint = nullptr;
    CardDeck hand;

    static constexpr zb::Vec3 kCueStart{-2.5f, -0.6f, -0.24f};

    explicit Rig(RigOptions o = {}) {
        zb::log::setQuiet(true);
        GameManager::ResetInstance();
        // Set before any component is created, so that none can see the wrong kind of table.
        GameManager::Instance().Solo = !o.twoPlayer;
        ClickToPoint::touchPointactive = true;
        engine.addSystem(physics);
        engine.addSystem(input);
        input.addHitTester(tester, 0);
        // The camera looks along z onto the table, so gravity must not pull balls across the cloth
        // or through it.
        physics.setGravity({});

        zb::Object& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.setPosition({0, 0, -10});
        camera = &cam.addComponent<zb::Camera>();
        // Half the view is 5 units high, so 720 pixels show 10 units: 72 pixels per unit and about
        // 8.9 units to each side. The power bar at x = -7.5 fits into that.
        camera->setOrthographicSize(5);
        camera->overrideScreenSize(zb::Vec2{1280, 720});

        game = &engine.createObject("GameController").addComponent<GameController>();
        balls = &engine.createObject("BallsManager").addComponent<BallsManager>();
        // The slots must exist before the cue ball and addBall write into them by index.
        balls->BALLS.assign(16, nullptr);
        balls->RIGIDBODIES.assign(16, nullptr);
        breakPoint = &engine.createObject("BreakPoint");
        breakPoint->setPosition(kCueStart);
        balls->BREAK_POINT = breakPoint;

        // The cue, with its detector one unit behind the ball along the stick.
        cue = &engine.createObject("Cue");
        cue->setPosition({kCueStart.x, kCueStart.y, -0.6f});
        posDetector = &engine.createObject("posDetector", cue);
        // The offset is local, so the detector turns with the stick. It also limits how far a pull
        // can draw the cue back: one unit.
        posDetector->setLocalPosition({1, 0, 0});
        engine.createObject("CueSprite", cue).addComponent<zb::SpriteRenderer>();

        targetLine = &engine.createObject("TargetLine");
        auto lineObject = [&](const char* name) {
            auto& l = engine.createObject(name, targetLine).addComponent<zb::LineRenderer>();
            // Each guide line has a start and an end, so both points are there before the aim code
            // sets them.
            l.setPositionCount(2);
            return &l;
        };
        line = lineObject("Line");
        line1 = lineObject("Line1_outer");
        line2 = lineObject("Line2");
        line3 = lineObject("Line3");
        line3o = lineObject("Line3_outer");
        circle = &engine.createObject("CircleRender", targetLine);
        wrongBall = &engine.createObject("WrongBall", targetLine);

        cueBall = &engine.createObject("CueBall");
        cueBall->setTag("CueBall");
        cueBall->setLayer(TableLayers::CueBall);
        cueBall->setPosition(kCueStart);
        cueBall->addComponent<zb::SphereCollider>().setRadius(0.24f);
        auto& body = cueBall->addComponent<zb::Rigidbody>();
        body.setUseGravity(false);
        // Together with LockZPosition this keeps the ball in the plane of the cloth, where it can
        // meet the other balls and the cushions.
        body.setConstraints(zb::RigidbodyConstraints::FreezePositionZ);
        cueBall->addComponent<LockZPosition>();
        if (o.twoPlayer) {
            two = &cueBall->addComponent<CueController>();
            two->isLocalPlayer = true;
            controller = two;
        } else {
            solo = &cueBall->addComponent<Solo_CueController>();
            controller = solo;
        }
        controller->cue = cue;
        controller->posDetector = posDetector;
        controller->TargetLine = targetLine;
        controller->Line = line;
        controller->Line1_outer = line1;
        controller->Line2 = line2;
        controller->Line3 = line3;
        controller->Line3_outer = line3o;
        controller->CircleRender = circle;
        controller->WrongBall = wrongBall;
        // The cue ball's own layer is left out, so a cast with this mask that starts at the ball
        // cannot hit the ball itself.
        controller->layerMask = zb::layerBit(TableLayers::Ball) | zb::layerBit(TableLayers::Wall);
        controller->canvasMask = zb::layerBit(kCanvasLayer);
        controller->mainCamera = camera;
        controller->BreakPoint = breakPoint;
        controller->viewAngle = 180;
        controller->viewRadius = 1;
        controller->radius = 0.24f;
        controller->rb = &body;
        controller->cueAim = 0.9f;
        aim = &cueBall->addComponent<CueAiming>();
        aim->controller = controller;
        placement = &cueBall->addComponent<CueBallPlacement>();
        placement->controller = controller;
        cueBall->addComponent<CueBallTouch>();
        balls->BALLS[0] = cueBall;
        balls->RIGIDBODIES[0] = &body;
        // One of these two is null, matching the kind of table.
        game->soloCuecontrol = solo;
        game->onlineCuecontrol = two;

        // The cushions around the cloth (x -5.2..5.2, y -3.1..1.8).
        addWall({0, 2.05f}, {11, 0.5f});
        // Each cushion is 0.5 thick, so its inner face is 0.25 from its centre: -3.35 + 0.25 gives
        // the cloth's lower edge at -3.1.
        addWall({0, -3.35f}, {11, 0.5f});
        addWall({-5.45f, -0.65f}, {0.5f, 6});
        addWall({5.45f, -0.65f}, {0.5f, 6});

        // The drag area (behind the balls) with the cue stick's touch target, and the tap area.
        canvas = &engine.createObject("CueCanvas");
        canvas->setLayer(kCanvasLayer);
        canvas->setPosition({0, -0.65f, 0.5f});
        // 10.4 by 4.9 around y = -0.65 covers exactly the cloth. At z = 0.5 the area is behind the
        // balls, so a ray over a ball hits the ball first.
        canvas->addComponent<zb::BoxCollider>().setSize({10.4f, 4.9f, 0.1f});
        canvas->addComponent<CueStickMotor>();
        clickCanvas = &engine.createObject("ClickCanvas");
        // On this layer the area stays out of ordinary ray casts and cannot cover the drag area.
        // ClickToPoint finds it through its own mask, set below.
        clickCanvas->setLayer(zb::kIgnoreRaycastLayer);
        clickCanvas->setPosition({0, -0.65f, 0.6f});
        clickCanvas->addComponent<zb::BoxCollider>().setSize({10.4f, 4.9f, 0.1f});
        tap = &clickCanvas->addComponent<ClickToPoint>();
        tap->layerMask = zb::layerBit(zb::kIgnoreRaycastLayer);
        game->CueCanvas = canvas;
        game->ClickCanvas = clickCanvas;

        if (o.powerBar)
            addPowerBar(2.5f, -2.5f);

        dispatcher = &engine.createObject("TouchController").addComponent<TouchController>();
        // The constructor adds the bar before the dispatcher exists, so the link is made here. It
        // is null when the bar was left out, and addPowerBar fills it in if one is added later.
        dispatcher->shotBar = bar;
        // The controls are up, as after ShowAllControls.
        targetLine->setActive(true);
    }

    ~Rig() {
        // The engine goes first, so components that are torn down still find the systems, the hand
        // and the GameManager they may use.
        engineOwner.reset();
        GameManager::ResetInstance();
        ClickToPoint::touchPointactive = true;
    }

    void addWall(zb::Vec2 at, zb::Vec2 size) {
        zb::Object& w = engine.createObject("Wall");
        w.setTag("Wall");
        w.setLayer(TableLayers::Wall);
        // Cushions are centred at the balls' height and one unit deep, so a rolling ball meets
        // their faces squarely.
        w.setPosition({at.x, at.y, -0.24f});
        w.addComponent<zb::BoxCollider>().setSize({size.x, size.y, 1});
    }

    // n must be from 1 to 15: the vectors have 16 slots, the index is not checked, and 0 would
    // replace the cue ball. Using a number twice leaves the first ball on the table but drops it
    // from the lists.
    zb::Object& addBall(int n, zb::Vec2 at) {
        zb::Object& b = engine.createObject("Ball(Clone)");
        b.setTag("Ball" + std::to_string(n));
        b.setLayer(TableLayers::Ball);
        b.setPosition({at.x, at.y, -0.24f});
        b.addComponent<zb::SphereCollider>().setRadius(0.24f);
        auto& body = b.addComponent<zb::Rigidbody>();
        body.setUseGravity(false);
        body.setConstraints(zb::RigidbodyConstraints::FreezePositionZ);
        b.addComponent<LockZPosition>();
        objectBalls[std::size_t(n)] = &b;
        balls->BALLS[std::size_t(n)] = &b;
        balls->RIGIDBODIES[std::size_t(n)] = &body;
        return b;
    }

    // A bar beside the table: the handle rests at `restY` and goes down to `bottomY`.
    void addPowerBar(float restY, float bottomY) {
        bar = &engine.createObject("ShotBar");
        bar->setLayer(kControlsLayer);
        bar->setPosition({-7.5f, 0, -1});
        // The box reaches from y = -3.5 to 3.5, one unit past the usual handle range at both ends,
        // so tests can drag beyond either end without leaving the bar.
        bar->addComponent<zb::BoxCollider>().setSize({1.2f, 7, 0.2f});
        handle = &engine.createObject("cuePowerIndicator", bar);
        handle->setPosition({-7.5f, restY, -1.1f});
        handle->addComponent<zb::SpriteRenderer>();
        bottom = &engine.createObject("shotBarBottom", bar);
        bottom->setPosition({-7.5f, bottomY, -1.1f});
        powerText = &engine.createObject("PowerSteps", bar).addComponent<zb::TextLabel>();
        shotBar = &bar->addComponent<ShotBarController>();
        shotBar->cuePowerIndicator = handle;
        shotBar->shotBarBottom = bottom;
        // The handle also serves as the object that is tinted by the pull.
        shotBar->shotColorIndicator = handle;
        shotBar->cueOnTable = cue;
        shotBar->cueOnTablePositionDetector = posDetector;
        shotBar->powerText = powerText;
        // As with the controller, one of these is null, and the bar works with the other.
        shotBar->soloCueControllerScript = solo;
        shotBar->onlineCueControllerScript = two;
        controller->ShotBar = bar;
        if (dispatcher)
            dispatcher->shotBar = bar;
    }

    // Screen pixel of a world point.
    zb::Vec2 screen(zb::Vec3 world) const { return camera->worldToScreenPoint(world).xy(); }
    // The view is straight along z, so the depth put in here does not change the pixel.
    zb::Vec2 screen(zb::Vec2 world) const { return screen(zb::Vec3{world.x, world.y, 0}); }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.frame(kFrame);
    }
    // Runs frames for about `seconds`.
    void run(float seconds) { frame(int(seconds / kFrame + 0.5f)); }

    float cueAngle() const { return cue->rotation().eulerAngles().z; }
    // Points the cue (the stroke) at a world point at once.
    void aimAt(zb::Vec3 target) { cue->setRotation(aiming::CueRotationToward(cueBall->position(), target)); }

    // A hand holding one card of each listed rank, each with an object on the solo row.
    void dealHand(std::vector<int> ranks, float rowY = 3.19f) {
        // Empties the list of cards; the card objects of an earlier hand stay in the scene.
        hand.cards.clear();
        float x = -3;
        for (int r : ranks) {
            Card c;
            c.rank = r;
            c.cardObject = &engine.createObject("card" + std::to_string(r));
            c.cardObject->setPosition({x, rowY, -1});
            x += 0.6f;
            hand.cards.push_back(c);
        }
        // The controller gets a pointer to the rig's own hand, so a second deal changes what it
        // already sees.
        controller->myCardsDeck = &hand;
    }
};

} // namespace rig
