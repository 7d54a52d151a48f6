#include "app/scenes/table_controls.h"

#include "app/art/art_paths.h"
#include "app/scenes/help_overlay.h"
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "match/red_cards.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/settings.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/resources.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/ui/animator.h"
#include "platform/ui/popup_manager.h"
#include "table/aiming/ball_focus_circle.h"
#include "table/aiming/circle_line_renderer.h"
#include "table/aiming/cue_aiming.h"
#include "table/placement/cue_ball_placement.h"
#include "table/placement/test_mode.h"
#include "table/power/accuracy_bar.h"
#include "table/power/cue_spin_background_controller.h"
#include "table/power/cue_spin_show.h"
#include "table/power/menu_color_controller.h"
#include "table/power/shot_bar_controller.h"
#include "table/power/spin_controller.h"
#include "table/shot_controller.h"
#include "table/solo_cue_controller.h"
#include "table/touch/camera_adjust_size.h"
#include "table/touch/click_to_point.h"
#include "table/touch/cue_ball_touch.h"
#include "table/touch/cue_stick_motor.h"
#include "table/touch/touch_controller.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

using zb::Color;
using zb::Vec2;
using zb::Vec3;

// ---------------------------------------------------------------------------------------------------
// Scene values of the controls.
// ---------------------------------------------------------------------------------------------------
namespace {

// The controls beside the table draw over the cue stick (order 20), which may reach across them.
constexpr int kHudOrder = 22;

// Depths: the touch areas lie behind the balls (so the cue ball still takes its own presses) and in front
// of the cloth picture; the controls beside the table and the spin selector in front of everything.
constexpr float kCueCanvasZ = 0.5f;
constexpr float kClickCanvasZ = 0.6f;
constexpr float kSelectorZ = -6.0f;

// Power bar: the handle rests just under the bar's top and goes down to just above its bottom.
constexpr float kHandleInset = 0.15f;
constexpr Vec2 kHandleSize{0.78f, 0.26f};
constexpr float kBarWidth = 0.62f;
constexpr int kScaleSegments = 18;
// How far the table cue may retreat behind its rest place while pulling.
constexpr float kCueRetreat = 1.1f;
constexpr Color kBarFrame = Color::rgba8(20, 24, 32, 235);
constexpr Color kHandleColor = Color::rgba8(235, 238, 245);
constexpr Color kStepsColor = Color::rgba8(250, 214, 96);

// Spin selector: the big ball in the middle of the screen, the marker's circle (1.65) inside it.
constexpr float kBigBallRadius = 2.05f;
constexpr float kMarkerSize = 0.5f;
constexpr float kSpinButtonSize = 0.72f;
constexpr Color kSpinMarker = Color::rgba8(226, 48, 52);
constexpr Color kOverlay{0, 0, 0, 0.55f};
constexpr Color kSpinButtonOpen = Color::rgba8(250, 214, 96);

// Accuracy bar (solo), right of the power bar.
constexpr float kAccuracyOffsetX = 0.62f;
constexpr Vec2 kAccuracySize{0.2f, 4.2f};

// Hint ring on the balls the player may pot.
constexpr float kHintRingSize = 0.68f;
constexpr Color kHintRing = Color::rgba8(250, 214, 96, 220);

// Touch area margins beyond the cloth (the cue can be dragged from over the cushions too).
constexpr float kCanvasMargin = 0.6f;

// ---------------------------------------------------------------------------------------------------

zb::PictureHandle piece(const std::string& name) {
    return zb::Resources::load(zb::art::uiPiecePath(name));
}

// A smooth white disc with a soft shade toward its rim, large enough to stay sharp at the spin ball's size.
zb::PictureHandle discPicture() {
    static zb::PictureHandle disc = [] {
        const int n = 256;
        auto p = std::make_shared<zb::Picture>(n, n);
        float c = (n - 1) / 2.0f, r = n / 2.0f - 1;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float d = std::hypot(float(x) - c, float(y) - c);
                float edge = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
                float shade = 1.0f - 0.18f * (d / r) * (d / r);
                p->set(x, y, Color(shade, shade, std::min(1.0f, shade * 1.02f), edge));
            }
        return zb::PictureHandle(p);
    }();
    return disc;
}

zb::Object& child(zb::Engine& e, const std::string& name, zb::Object* parent, Vec3 at) {
    auto& o = e.createObject(name, parent);
    o.setPosition(at);
    return o;
}

zb::SpriteRenderer& sprite(zb::Object& o, zb::PictureHandle picture, Vec2 size, int order, Color tint) {
    auto& s = o.addComponent<zb::SpriteRenderer>();
    s.setPicture(picture ? std::move(picture) : piece("white"));
    s.setSize(size);
    s.setSortingOrder(order);
    s.setColor(tint);
    return s;
}

zb::BoxCollider& boxCollider(zb::Object& o, Vec3 size, Vec3 centre = {}) {
    auto& b = o.addComponent<zb::BoxCollider>();
    b.setSize(size);
    b.setCenter(centre);
    return b;
}

void configureLayers(zb::Engine& e) {
    zb::Engine::setLayerName(TouchLayers::CueCanvas, "CueCanvas");
    auto* world = e.system<zb::PhysicsWorld>();
    if (!world)
        return;
    // The touch areas and the controls are only for rays; no ball ever meets them.
    for (int layer = 0; layer < 32; ++layer) {
        if (layer == TouchLayers::Controls || layer == TouchLayers::CueCanvas ||
            layer == zb::kIgnoreRaycastLayer)
            continue;
        world->ignoreLayerCollision(TouchLayers::Controls, layer);
        world->ignoreLayerCollision(TouchLayers::CueCanvas, layer);
        world->ignoreLayerCollision(zb::kIgnoreRaycastLayer, layer);
    }
}

// The drag area with the cue stick's touch target, and the tap area.
void addTouchAreas(zb::Engine& e, const TableControlRefs& r, TableControls& out) {
    ShotController& c = *r.controller;
    Vec3 size{2 * (r.fieldHalfSize.x + kCanvasMargin), 2 * (r.fieldHalfSize.y + kCanvasMargin), 0.1f};
    zb::Object* cueCanvas = r.game ? r.game->CueCanvas : nullptr;
    if (!cueCanvas)
        cueCanvas = &e.createObject("CueCanvas");
    cueCanvas->setPosition({r.fieldCentre.x, r.fieldCentre.y, kCueCanvasZ});
    cueCanvas->setLayer(TouchLayers::CueCanvas);
    boxCollider(*cueCanvas, size);
    cueCanvas->addComponent<CueStickMotor>().controllerObject = r.cueBall;
    c.canvasMask = zb::layerBit(TouchLayers::CueCanvas);

    zb::Object* clickCanvas = r.game ? r.game->ClickCanvas : nullptr;
    if (!clickCanvas)
        clickCanvas = &e.createObject("ClickCanvas");
    clickCanvas->setPosition({r.fieldCentre.x, r.fieldCentre.y, kClickCanvasZ});
    clickCanvas->setLayer(zb::kIgnoreRaycastLayer);
    boxCollider(*clickCanvas, size);
    out.tap = &clickCanvas->addComponent<ClickToPoint>();
    out.tap->layerMask = zb::layerBit(zb::kIgnoreRaycastLayer);
}

// The power bar: frame, scale, the cue picture, the handle, the step read-out.
void addPowerBar(zb::Engine& e, const TableControlRefs& r, TableControls& out) {
    ShotController& c = *r.controller;
    zb::Object* bar = c.ShotBar ? c.ShotBar : &e.createObject("ShotBar");
    c.ShotBar = bar;
    Vec3 top = r.powerBarTop, bottom = r.powerBarBottom;
    float length = top.y - bottom.y;
    float midY = (top.y + bottom.y) / 2;
    bar->setPosition(top);
    bar->setLayer(TouchLayers::Controls);
    // The touch target: the whole bar and a little more, so a pull can start anywhere on it.
    boxCollider(*bar, {kBarWidth + 0.5f, length + 0.6f, 0.2f}, {0, midY - top.y, 0});

    auto& panel = child(e, "ShotBarPanel", bar, {top.x, midY, top.z});
    std::vector<zb::SpriteRenderer*> images;
    images.push_back(
        &sprite(panel, piece("panel"), {kBarWidth + 0.16f, length + 0.3f}, kHudOrder, kBarFrame));
    // The scale: green at the top (soft) to red at the bottom (full power).
    float segment = length / float(kScaleSegments);
    for (int i = 0; i < kScaleSegments; ++i) {
        float t = (float(i) + 0.5f) / float(kScaleSegments);
        Color tint = t < 0.5f ? lerp(Color::rgba8(70, 200, 90), Color::rgba8(240, 210, 60), t * 2)
                              : lerp(Color::rgba8(240, 210, 60), Color::rgba8(225, 50, 45), (t - 0.5f) * 2);
        auto& s = child(e, "Scale" + std::to_string(i), &panel,
                        {top.x, top.y - segment * (float(i) + 0.5f), top.z - 0.01f});
        images.push_back(
            &sprite(s, nullptr, {kBarWidth * 0.5f, segment * 0.7f}, kHudOrder + 1, tint.withAlpha(0.85f)));
    }
    if (r.powerIndicator) {
        // The cue picture lies along the bar, under the scale.
        zb::Object& cuePicture = r.powerIndicator->object();
        cuePicture.setParent(&panel, true);
        cuePicture.setPosition({top.x - kBarWidth * 0.35f, midY, top.z + 0.01f});
        r.powerIndicator->setSortingOrder(kHudOrder);
        images.push_back(r.powerIndicator);
    }
    auto& handle = child(e, "cuePowerIndicator", &panel, {top.x, top.y - kHandleInset, top.z - 0.05f});
    images.push_back(&sprite(handle, piece("panel"), kHandleSize, kHudOrder + 3, kHandleColor));
    auto& bottomMarker = child(e, "shotBarBottom", bar, {top.x, bottom.y + kHandleInset, top.z});

    auto& steps = child(e, "PowerSteps", bar, {top.x, top.y + 0.38f, top.z - 0.1f});
    auto& label = steps.addComponent<zb::TextLabel>();
    label.setFontSize(0.34f);
    label.setAlignment(zb::TextAlign::MiddleCenter);
    label.setColor(kStepsColor);
    label.setBold(true);
    label.setShadow(true);
    label.setSortingOrder(60);
    label.setEnabled(false);

    // The point the table cue retreats toward: along the stick, behind its rest place.
    zb::Object* retreat = nullptr;
    if (c.cue && r.cueStick) {
        retreat = &e.createObject("cueOnTablePositionDetector", c.cue);
        retreat->setLocalPosition(r.cueStick->localPosition() + Vec3{kCueRetreat, 0, 0});
    }

    auto& shotBar = bar->addComponent<ShotBarController>();
    shotBar.cuePowerIndicator = &handle;
    shotBar.shotBarBottom = &bottomMarker;
    shotBar.shotColorIndicator = &handle;
    shotBar.cueOnTable = r.cueStick;
    shotBar.cueOnTablePositionDetector = retreat;
    shotBar.shotbar = &panel;
    shotBar.images_viz = images;
    shotBar.powerText = &label;
    out.shotBar = &shotBar;
    out.handle = &handle;
    out.powerText = &label;
}

// The overlay's two states: it dims the table and takes touches while the selector is open.
void addOverlayStates(zb::Object& overlay, CueSpinBackgroundController& background) {
    auto& animator = overlay.addComponent<zb::Animator>();
    zb::AnimatorState in;
    in.name = "ChangeAlpha";
    in.alpha = {{0, 0}, {0.15f, kOverlay.a}};
    in.onEnter = [&background](zb::Animator&) { background.enableCollider(); };
    animator.addState(in);
    zb::AnimatorState out;
    out.name = "ChangeAlphaBackwards";
    out.alpha = {{0, kOverlay.a}, {0.12f, 0}};
    out.next = "Closed";
    out.onEnter = [&background](zb::Animator&) { background.disableCollider(); };
    animator.addState(out);
    zb::AnimatorState closed;
    closed.name = "Closed";
    closed.onEnter = [](zb::Animator& a) { a.object().setActive(false); };
    animator.addState(closed);
}

// The spin button and, over the table, the selector with its big ball.
void addSpin(zb::Engine& e, const TableControlRefs& r, TableControls& out) {
    ShotController& c = *r.controller;
    Vec3 centre{r.fieldCentre.x, r.fieldCentre.y + 0.3f, kSelectorZ};

    auto& overlay = e.createObject("blackRect");
    overlay.setPosition({centre.x, centre.y, kSelectorZ + 0.2f});
    overlay.setLayer(TouchLayers::Controls);
    sprite(overlay, nullptr, {40, 24}, 84, kOverlay);
    auto& overlayCollider = boxCollider(overlay, {40, 24, 0.1f});
    auto& background = overlay.addComponent<CueSpinBackgroundController>();
    background.coll = &overlayCollider;
    addOverlayStates(overlay, background);

    zb::Object* selector = c.cueSpinObject ? c.cueSpinObject : &e.createObject("BackgroundAlpha");
    c.cueSpinObject = selector;
    selector->setParent(&overlay, false);
    selector->setPosition(centre);
    selector->setLayer(TouchLayers::Controls);
    boxCollider(*selector, {2 * kBigBallRadius, 2 * kBigBallRadius, 0.2f});
    auto& big = child(e, "cueSpinBallBig", selector, {centre.x, centre.y, centre.z - 0.05f});
    sprite(big, discPicture(), {2 * kBigBallRadius, 2 * kBigBallRadius}, 86, Color::white());
    // Cross hairs through the centre: where a plain (no spin) strike is.
    for (int i = 0; i < 2; ++i) {
        auto& hair = child(e, i ? "SpinHairV" : "SpinHairH", &big, {centre.x, centre.y, centre.z - 0.07f});
        Vec2 size = i ? Vec2{0.03f, 2 * kBigBallRadius * 0.9f} : Vec2{2 * kBigBallRadius * 0.9f, 0.03f};
        sprite(hair, nullptr, size, 87, Color(0.55f, 0.58f, 0.65f, 0.8f));
    }
    auto& circle1 = child(e, "circle1", &big, {centre.x, centre.y, centre.z - 0.1f});
    sprite(circle1, piece("knob"), {kMarkerSize, kMarkerSize}, 88, kSpinMarker);
    auto& hint = child(e, "SpinHint", &big, {centre.x, centre.y - kBigBallRadius - 0.35f, centre.z - 0.1f});
    auto& hintText = hint.addComponent<zb::TextLabel>();
    hintText.setFontSize(0.28f);
    hintText.setText("Drag to set the spin, release to close");
    hintText.setSortingOrder(89);

    // The button with the small ball that shows the chosen spin.
    auto& button = e.createObject("CueSpinButton");
    button.setPosition(r.spinButton);
    button.setLayer(TouchLayers::Controls);
    sprite(button, discPicture(), {kSpinButtonSize, kSpinButtonSize}, kHudOrder, Color::white());
    boxCollider(button, {kSpinButtonSize, kSpinButtonSize, 0.2f});
    // A gold rim, so the button reads as one beside the power bar's frame.
    auto& rim = child(e, "CueSpinRim", &button, {r.spinButton.x, r.spinButton.y, r.spinButton.z + 0.01f});
    sprite(rim, piece("ring"), Vec2{1, 1} * (kSpinButtonSize + 0.14f), kHudOrder, kSpinButtonOpen);
    auto& colours = button.addComponent<MenuColorController>();
    colours.defaultcolor = Color::white();
    colours.customcolor = kSpinButtonOpen;
    // Offsets on the big ball map onto the small one by the ratio of their sizes.
    auto& small =
        child(e, "SmallSpinBall", &button, {r.spinButton.x, r.spinButton.y, r.spinButton.z - 0.02f});
    small.setLocalScale(Vec3::one() * (kSpinButtonSize / (2 * kBigBallRadius)));
    auto& circle2 = e.createObject("circle2", &small);
    circle2.setLocalPosition({0, 0, -0.01f});
    sprite(circle2, piece("knob"), {kMarkerSize, kMarkerSize}, kHudOrder + 1, kSpinMarker);

    auto& spin = selector->addComponent<SpinController>();
    spin.circle1 = &circle1;
    spin.circle2 = &circle2;
    spin.blackRect = &overlay;
    spin.MenuButton = &button;
    spin.menuColorController = &colours;
    spin.controller = &c;
    auto& show = button.addComponent<CueSpinShow>();
    show.bigCueSpin = &big;
    show.blackRect = &overlay;
    show.MenuButton = &button;
    show.menuColorController = &colours;
    show.controller = &c;
    overlay.setActive(false);
    // The selector is closed (and not yet woken) until first opened; the turn's end resets it all the same.
    c.hooks.resetPositions = [&spin] { spin.resetPositions(); };
    out.spin = &spin;
    out.spinButton = &show;
}

void addAccuracyBar(zb::Engine& e, const TableControlRefs& r, TableControls& out) {
    auto* solo = dynamic_cast<Solo_CueController*>(r.controller);
    if (!solo)
        return;
    Vec3 at{r.powerBarTop.x + kAccuracyOffsetX, (r.powerBarTop.y + r.powerBarBottom.y) / 2, r.powerBarTop.z};
    auto& o = e.createObject("AccuBar");
    o.setPosition(at);
    o.setLayer(TouchLayers::Controls);
    auto& frame = sprite(o, piece("panel"), kAccuracySize + Vec2{0.08f, 0.08f}, kHudOrder, kBarFrame);
    std::vector<zb::Object*> ticks;
    for (int i = 0; i < 14; ++i) {
        float y = at.y + kAccuracySize.y / 2 - kAccuracySize.y * (float(i) + 0.5f) / 14;
        auto& tick = child(e, "Tick" + std::to_string(i), &o, {at.x, y, at.z - 0.01f});
        sprite(tick, nullptr, {kAccuracySize.x * 0.7f, 0.05f}, kHudOrder + 1,
               Color(1, 1, 1, i % 2 ? 0.35f : 0.7f));
        ticks.push_back(&tick);
    }
    boxCollider(o, {kAccuracySize.x + 0.3f, kAccuracySize.y, 0.2f});
    auto& bar = o.addComponent<AccuracyBar>();
    bar.scrollStripes = ticks;
    bar.scrollTop = at.y + kAccuracySize.y / 2;
    bar.scrollHeight = kAccuracySize.y;
    bar.render = &frame;
    bar.AnimationObj = &o;
    solo->AccuBar = &o;
    solo->accuBar = &bar;
    out.accuracyBar = &bar;
}

void addBallHints(zb::Engine& e, const TableControlRefs& r) {
    if (!r.ballTemplate)
        return;
    auto& ring = e.createObject("HintRing");
    ring.setTemplate(true);
    sprite(ring, piece("ring"), {kHintRingSize, kHintRingSize}, 3, kHintRing);
    auto& focus = r.ballTemplate->addComponent<BallFocusCircle>();
    focus.ringTemplate = &ring;
    if (TestMode::enabled)
        r.ballTemplate->addComponent<TestMode>();
}

// A dialog, pop-up or red card over the table: the wheel and the arrow keys leave the cue alone.
std::function<bool()> dialogOpen(GameController* game) {
    return [game] {
        auto shown = [](const zb::Object* o) { return o && o->activeInHierarchy(); };
        if (zb::PopupManager::Instance && zb::PopupManager::Instance->top())
            return true;
        if (HelpOverlay::anyShowing())
            return true;
        if (!game)
            return false;
        if (shown(game->ExcetpionMessageObj) || game->matchOver)
            return true;
        return game->redcards && game->redcards->presenting();
    };
}

} // namespace

TableControls addTableControls(zb::Engine& e, const TableControlRefs& r) {
    TableControls out;
    if (!r.cueBall || !r.controller) {
        zb::log::error("addTableControls: the scene has no cue ball with a shot controller");
        return out;
    }
    TestMode::enabled = zb::Settings::shared().getBool("test_mode", false);
    configureLayers(e);
    ShotController& c = *r.controller;
    if (!c.mainCamera)
        c.mainCamera = zb::Camera::main(e);
    if (c.mainCamera && !c.mainCamera->object().getComponent<CameraAdjustSize>())
        c.mainCamera->object().addComponent<CameraAdjustSize>();

    // On the cue ball, after its shot controller: the aim runs before the guides' users in a frame.
    out.aim = &r.cueBall->addComponent<CueAiming>();
    out.aim->controller = &c;
    out.aim->keyAim.dialogOpen = dialogOpen(r.game);
    out.placement = &r.cueBall->addComponent<CueBallPlacement>();
    out.placement->controller = &c;
    out.placement->tableBounds = {r.fieldCentre.x - r.fieldHalfSize.x + r.ballRadius,
                                  r.fieldCentre.x + r.fieldHalfSize.x - r.ballRadius,
                                  r.fieldCentre.y - r.fieldHalfSize.y + r.ballRadius,
                                  r.fieldCentre.y + r.fieldHalfSize.y - r.ballRadius};
    r.cueBall->addComponent<CueBallTouch>().controllerObject = r.cueBall;
    if (c.CircleRender && !c.CircleRender->getComponent<CircleLineRenderer>())
        c.CircleRender->addComponent<CircleLineRenderer>();

    addTouchAreas(e, r, out);
    addPowerBar(e, r, out);
    addSpin(e, r, out);
    addAccuracyBar(e, r, out);
    addBallHints(e, r);

    // Last: the dispatcher sends after the aim of the frame has run (a drag's first frame turns nothing).
    auto& dispatcherObject = e.createObject("TouchController");
    out.dispatcher = &dispatcherObject.addComponent<TouchController>();
    out.dispatcher->shotBar = c.ShotBar;
    return out;
}

std::string soloTableScript(const std::string& before, const std::string& after) {
    // Table points (world units): the cue ball starts at (-2.71, -1.6), the rack's apex is at (2.2, -1.6),
    // the power bar runs from y 0.8 down to -3.8 at x -7.45; the deal takes about 15 s.
    std::ostringstream s;
    s << "# Solo table, end to end: aim, pull, shoot, judge.\n"
         "log waiting for the deal\n"
         "wait 16\n"
         "screenshot "
      << before
      << "\n"
         "log drag turn\n"
         "dragw -3.5 -3.4 -1.0 -3.4 0.8\n"
         "frames 10\n"
         "log tap turn toward the rack\n"
         "downw 2.2 -1.6\n"
         "wait 0.2\n"
         "upw 2.2 -1.6\n"
         "wait 1.3\n"
         "log fine turn\n"
         "key Left\n"
         "key Right\n"
         "log pull and release\n"
         "dragw -7.45 0.6 -7.45 -3.9 0.8\n"
         "log rolling\n"
         "wait 12\n"
         "screenshot "
      << after << "\n"
      << "quit\n";
    return s.str();
}
