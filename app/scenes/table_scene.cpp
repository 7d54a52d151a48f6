#include "app/scenes/table_scene.h"

#include "app/art/art_paths.h"
#include "app/art/ball_faces.h"
#include "app/scenes/card_scene_kit.h"
#include "app/scenes/hand_area.h"
#include "app/scenes/help_overlay.h"
#include "app/scenes/table_controls.h"
#include "app/scenes/table_end_sequence.h"
#include "app/scenes/table_header.h"
#include "app/scenes/table_menus.h"
#include "app/scenes/world_kit.h"
#include "audio/clips/sound_clips.h"
#include "game/balls_manager.h"
#include "game/card_dealer.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "match/after_red_card.h"
#include "match/game_controller.h"
#include "match/joker_flip.h"
#include "match/online_turn_timer.h"
#include "match/red_cards.h"
#include "match/solo_game_timer.h"
#include "match/solo_timeblinker.h"
#include "match/ui_controller_2vs.h"
#include "opponent/ai_simule.h"
#include "opponent/targets_ai.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/settings.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/table_geometry.h"
#include "platform/render/ball_renderer.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/resources.h"
#include "platform/render/shadow_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "table/balls_controller.h"
#include "table/cue_controller.h"
#include "table/fake_shadow_controller.h"
#include "table/funnle_controller.h"
#include "table/lock_z_position.h"
#include "table/placement/joker_ro.h"
#include "table/set_table_texture.h"
#include "table/solo_balls_controller.h"
#include "table/solo_cue_controller.h"

#include <array>
#include <cmath>
#include <string>

using world_kit::object;
using world_kit::sprite;
using world_kit::text;
using zb::Vec2;
using zb::Vec3;

// ---------------------------------------------------------------------------------------------------
// Scene values. World units: a ball is 0.48 across; the camera shows 9.4 units from top to bottom.
// ---------------------------------------------------------------------------------------------------
namespace {

// Camera: 16:9, from y -5.3 (under the table) to 4.1 (above the header), x -8.36 to 8.36.
constexpr Vec3 kCameraPosition{0, -0.6f, -10};
constexpr float kCameraHalfHeight = 4.7f;
constexpr zb::Color kBackground = zb::Color::rgba8(18, 22, 30);

// Table: the picture is 1160 x 660 art pixels, its cloth 1000 x 500; one art pixel is this many units.
constexpr Vec3 C = TableLayout::kFieldCentre;
constexpr float kHalfLength = TableLayout::kFieldHalfLength;
constexpr float kHalfWidth = TableLayout::kFieldHalfWidth;
constexpr float kArtPixel = 2 * kHalfLength / 1000.0f;
constexpr Vec2 kTablePictureSize{1160 * kArtPixel, 660 * kArtPixel};

// Balls.
constexpr float R = TableLayout::kBallRadius;
constexpr float kBallZ = TableLayout::kBallZ;
constexpr Vec3 kRackApex = TableLayout::kRackApex;
constexpr Vec3 kBreakPoint = TableLayout::kBreakPoint;
constexpr float kRespotArcAngle = 180.0f; // viewAngle: the arc starts straight behind the break point
constexpr float kRespotArcRadius = 0.8f;  // viewRadius
constexpr float kDisableMeshTime = 0.5f;
constexpr float kSleepSpeed = 0.05f;
constexpr float kMaxShotSeconds = 60.0f; // a shot still rolling after this is stopped and judged

// Jokers: the spot in the middle of the cloth and its two re-spot places.
constexpr Vec3 kJokerSpot{C.x, C.y, kBallZ};
constexpr Vec3 kJokerBottomPos{C.x + 2.6f, C.y - 0.04f, kBallZ};
constexpr Vec3 kJokerTopPos{C.x - 2.75f, C.y - 0.04f, kBallZ};
constexpr Vec3 kMidAim{C.x + 0.012f, C.y + 0.03f, kBallZ};

// Net on the right of the table: balls drop in at the top and roll down to its bottom.
constexpr float kNetX = 7.45f;
constexpr float kNetTop = 1.9f, kNetBottom = -5.05f;
constexpr float kNetFloorZ = 0.5f;
constexpr float kNetSlopeDegrees = -3.0f;
constexpr Vec3 kNetDrop{kNetX, kNetTop - 0.3f, 0};
constexpr Vec3 kHoldingSpot{40, 0, 0}; // where potted balls wait, out of sight
constexpr zb::Color kNetGroove = zb::Color::rgba8(30, 34, 44);
constexpr zb::Color kNetRail = zb::Color::rgba8(126, 80, 44);

// Power bar on the left of the table, spin selector under it.
constexpr Vec3 kPowerBarTop{-7.45f, 0.8f, -1};
constexpr Vec3 kPowerBarBottom{-7.45f, -3.8f, -1};
constexpr Vec3 kSpinButton{-7.45f, -4.6f, -1};

// The cue stick's length on the table.
constexpr float kCueLength = 4.4f;

// Cards (CardsManager anchors). The hand rows lie above the table, the drop rows between.
constexpr Vec3 kSoloTemp{-3.0f, 3.19f, -2};
constexpr Vec3 kSoloDropTemp{-3.0f, 2.336f, -1};
constexpr Vec3 kSoloJoker{-3.9f, 3.19f, -2};
constexpr Vec3 kCardTemp1{-6.6f, 3.19f, -2};
constexpr Vec3 kCardTemp2{2.05f, 3.19f, -2};
constexpr Vec3 kJokerTemp1 = TableLayout::kJokerTemp1;
constexpr Vec3 kJokerTemp2 = TableLayout::kJokerTemp2;
// Two hands of up to eleven counted cards share the two-player header, so its cards are a little smaller.
constexpr Vec2 kTwoPlayerCardSize{0.5f, 0.7f};
constexpr Vec3 kLDropTemp{-6.6f, 2.336f, -1};
constexpr Vec3 kRDropTemp{2.05f, 2.336f, -1};
constexpr Vec3 kMiddlePack{C.x, C.y, -2};
constexpr float kDealMoveSpeed = 0.6f;
constexpr float kCardsFlipTime = 0.6f;

// The overlays in the middle of the table.
constexpr float kRedCardSeconds = 2.0f;

// The computer opponent: the pockets in the order its planner tries them (indices of
// TableLayout::PocketCentre), each aim point in the middle of its pocket's mouth (between the jaw
// points), where a ball coming in at an angle still passes the jaws; the summed distance its pull plays at
// full power on this cloth; and the cue it plays with until the opponent matching draws one (index, power,
// aim and time stats of the cue catalogue).
constexpr std::array<int, 6> kOpponentPocketOrder{0, 1, 2, 3, 4, 5};
constexpr float kBotFullPowerDistance = 20.0f;
struct BotCue {
    int index, power, aim, time;
};
constexpr BotCue kBotCue{3, 2, 2, 0};

// Layers.
constexpr int kLayerCueBall = TableLayers::CueBall;
constexpr int kLayerBall = TableLayers::Ball;
constexpr int kLayerWall = TableLayers::Wall;
constexpr int kLayerTravel = TableLayers::CueTravel;
constexpr int kLayerPocket = TableLayers::Pocket;
constexpr int kLayerNet = 13;

// The aiming line's colour by ball (white for a cushion, the ball colours of 1 to 7, black).
constexpr std::array<zb::Color, 9> kCircleMaterials{zb::Color::white(),
                                                    zb::Color::rgba8(250, 206, 40),
                                                    zb::Color::rgba8(40, 90, 220),
                                                    zb::Color::rgba8(220, 40, 40),
                                                    zb::Color::rgba8(120, 50, 170),
                                                    zb::Color::rgba8(250, 130, 30),
                                                    zb::Color::rgba8(30, 150, 70),
                                                    zb::Color::rgba8(130, 30, 40),
                                                    zb::Color::rgba8(40, 40, 40)};
constexpr zb::Color kGold = zb::Color::rgba8(250, 214, 96);

// ---------------------------------------------------------------------------------------------------

void box(zb::Engine& e, const std::string& name, Vec3 centre, Vec3 size, const std::string& tag, int layer,
         const zb::PhysicsMaterial& material) {
    auto& o = object(e, name, centre);
    o.setTag(tag);
    o.setLayer(layer);
    auto& b = o.addComponent<zb::BoxCollider>();
    b.setSize(size);
    b.setMaterial(material);
}

struct TableObjects {
    zb::Object* table = nullptr;
    zb::Object* cueBall = nullptr;
    zb::Object* cue = nullptr;
    zb::Object* ballTemplate = nullptr;
    ShotController* controller = nullptr;
    GameController* game = nullptr;
    CardsManager* cards = nullptr;
};

void configurePhysics(zb::Engine& e) {
    zb::Engine::setLayerName(kLayerCueBall, "CueBall");
    zb::Engine::setLayerName(kLayerBall, "Ball");
    zb::Engine::setLayerName(kLayerWall, "Wall");
    zb::Engine::setLayerName(kLayerTravel, "CueTravel");
    zb::Engine::setLayerName(kLayerPocket, "Pocket");
    zb::Engine::setLayerName(kLayerNet, "Net");
    auto* world = e.system<zb::PhysicsWorld>();
    if (!world)
        return;
    // The struck cue ball's travel layer meets object balls as its own layer does: the physics resolves
    // the first contact at its moment of impact, exactly where the aim line's sweep puts the ghost ball,
    // so the first-contact correction finds nothing left to correct.
    world->ignoreLayerCollision(kLayerTravel, kLayerCueBall);
    // The net and the holding floor only carry potted balls; nothing in play reaches them.
    world->ignoreLayerCollision(kLayerNet, kLayerCueBall);
    world->ignoreLayerCollision(kLayerNet, kLayerTravel);
    world->ignoreLayerCollision(kLayerNet, kLayerWall);
    world->ignoreLayerCollision(kLayerNet, kLayerPocket);
    world->ignoreLayerCollision(kLayerPocket, kLayerNet);
}

void addCamera(zb::Engine& e) {
    auto& o = object(e, "Main Camera", kCameraPosition);
    o.setTag("MainCamera");
    auto& camera = o.addComponent<zb::Camera>();
    camera.setOrthographicSize(kCameraHalfHeight);
    camera.setLetterbox(Vec2{16, 9});
    camera.setBackgroundColor(kBackground);
}

// The cloth picture, the six cushions and the six pockets.
zb::Object& addTable(zb::Engine& e, const zb::TablePhysics& physics) {
    auto& under = object(e, "TableDown", {C.x + 0.08f, C.y - 0.1f, 2});
    sprite(under, nullptr, kTablePictureSize, -21, zb::Color(0, 0, 0, 0.5f));
    auto& table = object(e, "Table", {C.x, C.y, 1});
    sprite(table, nullptr, kTablePictureSize, -20);
    auto& dress = table.addComponent<SetTableTexture>();
    for (int n = 0; n < 2; ++n)
        dress.sprites.push_back(zb::Resources::load(zb::art::tablePath(n)));
    dress.downside = &under; // the same picture, tinted dark, as the table's shadow

    // The cushions, the jaws and the backs of the pockets, each wall face a box behind it; then the
    // drops: a trigger in each hole that a ball reaches once its centre passes the hole's edge.
    zb::PhysicsMaterial cushion = physics.cushionMaterial();
    const zb::TableGeometry& g = TableLayout::Geometry();
    int n = 0;
    for (const zb::TableWall& w : g.walls()) {
        Vec2 along = w.b - w.a;
        float length = along.length();
        Vec2 u = along / length;
        Vec2 behind{u.y, -u.x}; // away from the balls' side
        Vec2 mid = (w.a + w.b) * 0.5f + behind * (g.cushionDepth / 2);
        auto& o = object(e, (w.pocketBack ? "PocketBack" : "Cushion") + std::to_string(n++),
                         {mid.x, mid.y, kBallZ});
        // The back of a pocket belongs to the pocket: a sweep that ends on it has found the pocket.
        o.setTag(w.pocketBack ? TableTags::Pot : "bumper");
        o.setLayer(kLayerWall);
        o.setRotation(zb::Quat::euler(0, 0, std::atan2(u.y, u.x) * zb::kRadToDeg));
        auto& b = o.addComponent<zb::BoxCollider>();
        b.setSize({length, g.cushionDepth, g.cushionHeight});
        b.setMaterial(cushion);
    }
    for (int i = 0; i < 6; ++i) {
        Vec3 p = TableLayout::PocketCentre(i);
        auto& pocket = object(e, "Pocket" + std::to_string(i), {p.x, p.y, kBallZ});
        pocket.setTag(TableTags::Pot);
        pocket.setLayer(kLayerPocket);
        auto& trigger = pocket.addComponent<zb::SphereCollider>();
        trigger.setRadius(g.fallTriggerRadius(i));
        trigger.setIsTrigger(true);
    }
    return table;
}

// The net: a chute on the right where potted balls roll down and stack, and the hidden holding floor.
void addNet(zb::Engine& e) {
    zb::PhysicsMaterial netMaterial{0.3f, 0.1f, zb::PhysicsCombine::Average, zb::PhysicsCombine::Minimum};
    float length = kNetTop - kNetBottom;
    float midY = (kNetTop + kNetBottom) / 2;
    // Its picture: a dark groove between two wooden rails, closed at the bottom, with the hole the potted
    // balls come out of at the top.
    auto& net = object(e, "Net", {kNetX, midY, 1});
    sprite(net, nullptr, {0.62f, length}, -15, kNetGroove);
    for (float side : {-1.0f, 1.0f}) {
        auto& rail =
            object(e, side < 0 ? "NetRailLeft" : "NetRailRight", {kNetX + side * 0.35f, midY, 1}, &net);
        sprite(rail, nullptr, {0.08f, length + 0.16f}, -14, kNetRail);
        auto& shine = object(e, "NetRailShine", {kNetX + side * 0.35f - 0.015f, midY, 0.99f}, &rail);
        sprite(shine, nullptr, {0.02f, length + 0.1f}, -13, zb::Color(1, 1, 1, 0.18f));
    }
    auto& end = object(e, "NetEndCap", {kNetX, kNetBottom - 0.04f, 1}, &net);
    sprite(end, nullptr, {0.78f, 0.08f}, -14, kNetRail);
    auto& mouth = object(e, "NetMouth", {kNetX, kNetTop - 0.12f, 0.98f}, &net);
    sprite(mouth, zb::Resources::load(zb::art::uiPiecePath("ring")), {0.7f, 0.7f}, -13, kNetRail);
    auto& hole = object(e, "NetHole", {kNetX, kNetTop - 0.12f, 0.99f}, &net);
    sprite(hole, zb::Resources::load(zb::art::uiPiecePath("knob")), {0.6f, 0.6f}, -14,
           zb::Color::rgba8(6, 8, 10));
    box(e, "NetFloor", {kNetX, midY, kNetFloorZ + 0.1f}, {0.7f, length, 0.2f}, "Untagged", kLayerNet,
        netMaterial);
    // The chute slopes down toward its end, so a ball that bounces off the end rolls back to it.
    e.find("NetFloor")->setRotation(zb::Quat::euler(kNetSlopeDegrees, 0, 0));
    box(e, "NetLeft", {kNetX - 0.39f, midY, kNetFloorZ - 0.3f}, {0.2f, length, 1}, "Untagged", kLayerNet,
        netMaterial);
    box(e, "NetRight", {kNetX + 0.39f, midY, kNetFloorZ - 0.3f}, {0.2f, length, 1}, "Untagged", kLayerNet,
        netMaterial);
    box(e, "NetEnd", {kNetX, kNetBottom - 0.1f, kNetFloorZ - 0.3f}, {0.7f, 0.2f, 1}, "Untagged", kLayerNet,
        netMaterial);
    box(e, "NetTop", {kNetX, kNetTop + 0.1f, kNetFloorZ - 0.3f}, {0.7f, 0.2f, 1}, "Untagged", kLayerNet,
        netMaterial);
    object(e, "NetDrop", kNetDrop);
    auto& funnel = object(e, "Funnel", kNetDrop);
    // Its forward axis (local z) turned to point down the chute.
    funnel.setRotation(zb::Quat::lookRotation({0, -1, 0}, {0, 0, -1}));
    auto& f = funnel.addComponent<FunnleController>();
    f.funnel = &funnel;
    f.arrayinterval = 1.0f;
    f.loopDuration = 0.6f;
}

zb::AudioSource& audioSource(zb::Object& o, zb::AudioClipPtr clip) {
    auto& s = o.addComponent<zb::AudioSource>();
    s.setClip(std::move(clip));
    return s;
}

// The ball template (a rack apex marker too), its shadow template and the cue ball.
void addBalls(zb::Engine& e, const zb::TablePhysics& physics, bool solo, TableObjects& t) {
    // A table without sound output (a headless run) needs no ball sources, and no clips made for them.
    bool audible = e.system<zb::AudioSystem>() != nullptr;
    const SoundClips* clips = audible ? &SoundClips::shared() : nullptr;
    auto& shadowTemplate = object(e, "BallShadow", {});
    shadowTemplate.setTemplate(true);
    auto& shadow = shadowTemplate.addComponent<zb::ShadowRenderer>();
    shadow.setSize({2 * R, 2 * R});
    shadow.setSortingOrder(-5);

    auto ballBody = [&](zb::Object& o, int layer) {
        o.setLayer(layer);
        auto& sphere = o.addComponent<zb::SphereCollider>();
        sphere.setRadius(R);
        sphere.setMaterial(physics.ballMaterial());
        auto& body = o.addComponent<zb::Rigidbody>();
        body.setMass(physics.ballMass);
        body.setConstraints(zb::RigidbodyConstraints::FreezePositionZ);
        body.setMaxAngularVelocity(150);
        // The cloth slows the balls; body damping on top would keep them slipping and skip its rolling drag.
        body.setDrag(0);
        body.setAngularDrag(0);
        auto& renderer = o.addComponent<zb::BallRenderer>();
        renderer.setRadius(R);
        renderer.setSortingOrder(0);
        if (clips) {
            audioSource(o, clips->ballClick);
            audioSource(o, clips->pocketDrop);
            audioSource(o, clips->cushionKnock);
            audioSource(o, clips->netRolling).setLoop(true);
        }
        auto& lock = o.addComponent<LockZPosition>();
        lock.minVelocity = kSleepSpeed;
        lock.DisableMeshTime = kDisableMeshTime;
        auto& fake = o.addComponent<FakeShadowController>();
        fake.shadowTemplate = &shadowTemplate;
        fake.table = t.table;
        return &renderer;
    };

    auto& ballTemplate = object(e, "Ball", kRackApex);
    ballTemplate.setTemplate(true);
    ballBody(ballTemplate, kLayerBall);
    t.ballTemplate = &ballTemplate;

    auto& cueBall = object(e, "CueBall", kBreakPoint);
    cueBall.setTag("CueBall");
    zb::BallRenderer* face = ballBody(cueBall, kLayerCueBall);
    face->setFace(zb::art::ballFaceFor(0));
    if (clips)
        audioSource(cueBall, clips->cueStrike);
    t.cueBall = &cueBall;

    ShotController* controller = nullptr;
    if (solo)
        controller = &cueBall.addComponent<Solo_CueController>();
    else
        controller = &cueBall.addComponent<CueController>();
    controller->layerMask = zb::layerBit(kLayerBall) | zb::layerBit(kLayerWall);
    controller->maxShotSeconds = kMaxShotSeconds;
    controller->viewAngle = kRespotArcAngle;
    controller->viewRadius = kRespotArcRadius;
    controller->FirstPos = kBreakPoint;
    t.controller = controller;
}

// The cue stick with the point behind the ball, the aim guides, the ball-in-hand marker and the
// objects of the power bar, the spin selector and the touch areas that the controls fill.
void addCueAndGuides(zb::Engine& e, TableObjects& t, const GameManager& gm) {
    ShotController& c = *t.controller;
    auto& cue = object(e, "Cue", {kBreakPoint.x, kBreakPoint.y, -0.6f});
    auto& stick = object(e, "CueStick", {kBreakPoint.x + 0.3f + kCueLength / 2, kBreakPoint.y, -0.6f}, &cue);
    auto& stickSprite = sprite(stick, zb::Resources::load(zb::art::cuePath(gm.qIndex)),
                               {kCueLength, kCueLength * 40 / 1024}, 20);
    stickSprite.setFlip(true, false); // the picture's tip is at its right edge; here it points at the ball
    stickSprite.setEnabled(false);    // hidden during the deal; ShowAllControls shows it for the first shot
    auto& detector = object(e, "posDetector", {kBreakPoint.x + 0.5f, kBreakPoint.y, kBallZ}, &cue);
    (void)detector;
    c.cue = &cue;
    c.posDetector = &detector;
    t.cue = &cue;

    auto& guides = object(e, "TargetLine", {0, 0, -0.5f});
    auto line = [&](const char* name, float width, zb::Color color, int order) {
        auto& o = object(e, name, {0, 0, -0.5f}, &guides);
        auto& l = o.addComponent<zb::LineRenderer>();
        l.setWidth(width);
        l.setColor(color);
        l.setSortingOrder(order);
        l.setPositionCount(2);
        return &l;
    };
    c.Line1_outer = line("Line1_outer", 0.07f, zb::Color(0, 0, 0, 0.5f), 10);
    c.Line = line("Line", 0.04f, zb::Color::white(), 11);
    c.Line3_outer = line("Line3_outer", 0.07f, zb::Color(0, 0, 0, 0.5f), 10);
    c.Line3 = line("Line3", 0.04f, zb::Color::white(), 11);
    c.Line2 = line("Line2", 0.04f, zb::Color(1, 1, 1, 0.7f), 11);
    auto& circle = object(e, "CircleRender", {kBreakPoint.x, kBreakPoint.y, -0.5f}, &guides);
    auto& circleLine = circle.addComponent<zb::LineRenderer>();
    circleLine.setUseWorldSpace(false);
    circleLine.setLoop(true);
    circleLine.setWidth(0.035f);
    circleLine.setSortingOrder(12);
    c.CircleRender = &circle;
    auto& wrong = object(e, "WrongBall", {0, 0, -0.5f}, &guides);
    sprite(wrong, zb::Resources::load(zb::art::uiPiecePath("wrongball")), {0.5f, 0.5f}, 13,
           zb::Color(1, 0.2f, 0.2f, 0.9f));
    wrong.setActive(false);
    c.WrongBall = &wrong;
    c.TargetLine = &guides;
    guides.setActive(false);

    auto& hand = object(e, "BallHand", {kBreakPoint.x, kBreakPoint.y + 0.1f, -0.7f});
    sprite(hand, zb::Resources::load(zb::art::uiPiecePath("hand")), {0.45f, 0.45f}, 25);
    hand.setActive(false);
    c.ballHand = &hand;
    addHandArea(e, kBreakPoint, 1.0f, hand);
    auto& highlight = object(e, "BallMoveHighLight", {kBreakPoint.x, kBreakPoint.y, -0.3f});
    sprite(highlight, nullptr, {0.6f, 0.6f}, -4, zb::Color(1, 1, 1, 0.25f));
    highlight.setActive(false);
    c.ballMoveHighLight = &highlight;

    auto& bar = object(e, "ShotBar", kPowerBarTop);
    c.ShotBar = &bar;
    auto& spin = object(e, "BackgroundAlpha", kSpinButton);
    c.cueSpinObject = &spin;

    t.game->CueSprite = &stickSprite;
    auto& cueCanvas = object(e, "CueCanvas", {C.x, C.y, -3});
    auto& clickCanvas = object(e, "ClickCanvas", {C.x, C.y, -3});
    t.game->CueCanvas = &cueCanvas;
    t.game->ClickCanvas = &clickCanvas;
    auto& indicator =
        object(e, "PowerIndicator", {kPowerBarTop.x, (kPowerBarTop.y + kPowerBarBottom.y) / 2, -1.2f});
    indicator.setRotation(zb::Quat::euler(0, 0, 90));
    t.game->PowerIndicator = &sprite(indicator, nullptr, {kPowerBarTop.y - kPowerBarBottom.y, 0.2f}, 18);
}

void addRegistry(zb::Engine& e, const zb::TablePhysics& physics) {
    auto& o = e.createObject("BallsManager");
    auto& registry = o.addComponent<BallsManager>();
    for (int n = 1; n <= 15; ++n)
        registry.BallTextures.push_back(zb::art::ballFaceFor(n));
    registry.NETMAT = {0.3f, 0.1f, zb::PhysicsCombine::Average, zb::PhysicsCombine::Minimum};
    (void)physics;
    registry.DROP_ON_HOLD = kHoldingSpot;
    registry.DROP_VELO = 5;
    registry.DROP_NETPOS = nullptr; // set once the net exists
    auto& breakPoint = object(e, "BreakPoint", kBreakPoint);
    registry.BREAK_POINT = &breakPoint;
}

void addCards(zb::Engine& e, TableObjects& t) {
    auto& pack = object(e, "MiddleDeck", kMiddlePack);
    auto& packSprite = sprite(pack, nullptr, CardsManager::kCardSize * (216.0f / 200.0f), 40);
    pack.setActive(false);

    // The joker card is as large as the hand's cards beside it.
    bool solo = GameManager::Instance().Solo;
    zb::app::CardPieces pieces = zb::app::buildCardPieces(
        e,
        {kSoloTemp, kSoloDropTemp, kCardTemp1, kCardTemp2, solo ? kSoloJoker : kJokerTemp1, kJokerTemp2,
         kLDropTemp, kRDropTemp},
        packSprite, solo ? CardsManager::kCardSize : kTwoPlayerCardSize, kDealMoveSpeed, kCardsFlipTime);
    pieces.jokerTemplate.addComponent<JokerFlip>();
    // A tester's short solo match (--test-mode with the setting "test_solo_hand"): fewer cards.
    if (zb::Settings::shared().getBool("test_mode", false))
        pieces.dealer.soloHandSize = zb::Settings::shared().getInt("test_solo_hand", CardsManager::kHandSize);
    CardsManager& cards = pieces.cards;
    cards.cardGap = cards.cardSize.x + (CardsManager::kRecommendedCardGap - CardsManager::kCardSize.x);
    t.cards = &cards;
}

// The foul display, the end-of-match object, the joker praise, the messages.
void addMatchDisplays(zb::Engine& e, TableObjects& t) {
    GameController& g = *t.game;
    auto& foul = object(e, "Foul", {C.x, C.y + 0.3f, -4});
    auto& red = foul.addComponent<RedCards>();
    auto& card = object(e, "RedCard", {C.x, C.y + 0.3f, -4}, &foul);
    // A dark plate with a red rim holds the foul's card and, under it, the foul's words (two lines at most).
    Vec2 plate{2.6f, 3.5f};
    auto& rim = object(e, "RedCardRim", {C.x, C.y + 0.3f, -4}, &card);
    sprite(rim, world_kit::roundedPlate(plate, 0.22f), plate, 69, zb::Color::rgba8(226, 60, 60, 245));
    auto& back = object(e, "RedCardBack", {C.x, C.y + 0.3f, -4.02f}, &card);
    sprite(back, world_kit::roundedPlate(plate - Vec2{0.1f, 0.1f}, 0.18f), plate - Vec2{0.1f, 0.1f}, 70,
           zb::Color::rgba8(22, 16, 24, 240));
    auto& image = object(e, "FoulImage", {C.x, C.y + 0.62f, -4.1f}, &card);
    red.FoulImage = &sprite(image, zb::Resources::load(zb::art::foulPath(0)), {1.7f, 2.3f}, 71);
    red.FoulInfo = &text(e, "FoulInfo", {C.x, C.y - 0.95f, -4.2f}, 0.28f, zb::TextAlign::MiddleCenter, {},
                         zb::Color::white(), &card);
    red.FoulInfo->setMaxWidth(plate.x - 0.3f);
    red.FoulInfo->setBold(true);
    red.FoulInfo->setSortingOrder(72);
    for (int i = 0; i < 4; ++i)
        red.RedCardsImg[std::size_t(i)] = zb::Resources::load(zb::art::foulPath(i));
    // "RedCard": the card pops up, stays, and shrinks away; leaving the state deals the extra card.
    auto& animator = card.addComponent<zb::Animator>();
    zb::AnimatorState hidden;
    hidden.name = "Hidden";
    hidden.scale = {{0, Vec3{0, 0, 1}}};
    animator.addState(hidden);
    zb::AnimatorState shown;
    shown.name = "RedCard";
    shown.length = kRedCardSeconds;
    shown.next = "Hidden";
    shown.scale = {{0, Vec3{0.2f, 0.2f, 1}},
                   {0.3f, Vec3{1, 1, 1}, zb::Ease::OutBack},
                   {kRedCardSeconds - 0.25f, Vec3{1, 1, 1}},
                   {kRedCardSeconds, Vec3{0, 0, 1}, zb::Ease::InQuad}};
    shown.behaviours.push_back(std::make_shared<AfterRedCard>());
    animator.addState(shown);
    animator.setDefaultState("Hidden");
    red.RedCard = &animator;

    auto& finish = object(e, "FinishEvent", {C.x, C.y, -5});
    auto& wipe = object(e, "ScreenWipe", {0, -0.6f, -6}, &finish);
    sprite(wipe, nullptr, {17, 9.6f}, 90, zb::Color(0, 0, 0, 0.6f));
    wipe.setActive(false);
    g.ScreenWipe = &wipe;

    auto& praise = object(e, "JokerPraise", {C.x, C.y + 0.9f, -4});
    g.JokerPraise = &praise;
    g.JokerPriaseText = &text(e, "JokerPriaseText", {C.x - 0.6f, C.y + 0.9f, -4}, 0.7f,
                              zb::TextAlign::MiddleRight, "J", kGold, &praise);
    g.JokerUint = &text(e, "JokerUint", {C.x - 0.55f, C.y + 0.9f, -4}, 0.5f, zb::TextAlign::MiddleLeft,
                        " O K E R", kGold, &praise);
    praise.setActive(false);

    auto& message = object(e, "ExcetpionMessageObj", {C.x, C.y - 1.6f, -4});
    g.ExcetpionMessageObj = &message;
    g.Exception_text = &text(e, "Exception_text", {C.x, C.y - 1.6f, -4}, 0.32f, zb::TextAlign::MiddleCenter,
                             {}, zb::Color::white(), &message);
    message.setActive(false);

    auto& coins = object(e, "WinCoinTransfer", {C.x, C.y, -4});
    g.WinCoinTransfer = &coins;
    coins.setActive(false);
}

// The planner on the rack owner's object, and its pocket aim points.
void addOpponent(zb::Engine& e, zb::Object& rackObject) {
    GameManager& gm = GameManager::Instance();
    if (gm.OppUserName.empty()) { // no opponent was matched: the table's own bot cue
        gm.ai_qIndex = kBotCue.index;
        gm.ai_qPower = kBotCue.power;
        gm.ai_qAim = kBotCue.aim;
        gm.ai_qTime = kBotCue.time;
    }
    rackObject.addComponent<AI_Simule>();
    auto& targetsObject = e.createObject("TargetsAI");
    auto& targets = targetsObject.addComponent<TargetsAI>();
    for (int index : kOpponentPocketOrder) {
        Vec2 mouth = TableLayout::Geometry().pocket(index).mouthCentre;
        auto& aim = object(e, "Targets" + std::to_string(index), {mouth.x, mouth.y, kBallZ}, &targetsObject);
        auto& t = aim.addComponent<Targets>();
        t.targetCollider = e.find("Pocket" + std::to_string(index));
        targets.targets.push_back(&t);
    }
}

void buildTable(zb::Engine& e, bool solo) {
    GameManager& gm = GameManager::Instance();
    gm.Solo = solo;
    if (!solo)
        gm.OppBot = true; // the opponent of this table is always the computer
    zb::TablePhysics physics;
    if (auto* world = e.system<zb::PhysicsWorld>())
        physics = world->settings();
    configurePhysics(e);
    TableObjects t;
    addCamera(e);

    // The referee first: it resets the match before the rack deals the cards.
    auto& referee = e.createObject("GameController");
    t.game = &referee.addComponent<GameController>();
    t.game->CricleRendermaterial = kCircleMaterials;

    addRegistry(e, physics);
    t.table = &addTable(e, physics);
    addNet(e);
    if (auto* registry = BallsManager::Instance ? BallsManager::Instance
                                                : e.find("BallsManager")->getComponent<BallsManager>())
        registry->DROP_NETPOS = e.find("NetDrop");
    addCards(e, t);
    addBalls(e, physics, solo, t);
    addCueAndGuides(e, t, gm);
    addMatchDisplays(e, t);

    auto& spot = object(e, "JokerSpot", kJokerSpot);
    auto& ro = spot.addComponent<JokerRo>();
    ro.bottomPos = kJokerBottomPos;
    ro.topPos = kJokerTopPos;
    ro.fieldMin = {C.x - kHalfLength + R, C.y - kHalfWidth + R};
    ro.fieldMax = {C.x + kHalfLength - R, C.y + kHalfWidth - R};
    t.controller->jokerPost = &spot;
    t.controller->BreakPoint = e.find("BreakPoint");

    auto& rackObject = e.createObject("BallsController");
    if (solo) {
        auto& rack = rackObject.addComponent<Solo_BallsController>();
        rack.ballTemplate = t.ballTemplate;
        rack.WhiteBall = t.cueBall;
        addSoloHeader(e, *t.game);
        static_cast<Solo_CueController*>(t.controller)->midPointTo_auto_aim = kMidAim;
    } else {
        auto& rack = rackObject.addComponent<BallsController>();
        rack.ballTemplate = t.ballTemplate;
        rack.WhiteBall = t.cueBall;
        addOpponent(e, rackObject);
        auto* controller = static_cast<CueController*>(t.controller);
        controller->midPointToaim = kMidAim;
        controller->fullPowerDistance = kBotFullPowerDistance;
        addOnlineHeader(e, *t.game, *controller);
    }

    // The aiming, power bar, spin selector, accuracy bar, placement and touch routing.
    TableControlRefs refs;
    refs.solo = solo;
    refs.cueBall = t.cueBall;
    refs.controller = t.controller;
    refs.game = t.game;
    refs.cueStick = e.find("CueStick");
    refs.ballTemplate = t.ballTemplate;
    refs.powerIndicator = t.game->PowerIndicator;
    refs.fieldCentre = C;
    refs.fieldHalfSize = {kHalfLength, kHalfWidth};
    refs.powerBarTop = kPowerBarTop;
    refs.powerBarBottom = kPowerBarBottom;
    refs.spinButton = kSpinButton;
    refs.ballRadius = R;
    addTableControls(e, refs);

    // The end of the match and the in-match menus.
    addEndSequence(e, *t.game, solo, C);
    addTableMenus(e, solo, t.ballTemplate);
    addHelpOverlay(e, solo);
}

} // namespace

namespace TableLayout {

const zb::TableGeometry& Geometry() {
    return kTable;
}

Vec3 PocketCentre(int index) {
    Vec2 c = Geometry().pocket(index).holeCentre;
    return {c.x, c.y, kBallZ};
}

float PocketRadius(int index) {
    return Geometry().pocket(index).holeRadius;
}

} // namespace TableLayout

void buildSoloScene(zb::Engine& engine) {
    buildTable(engine, true);
}

void buildOnlineScene(zb::Engine& engine) {
    buildTable(engine, false);
}
