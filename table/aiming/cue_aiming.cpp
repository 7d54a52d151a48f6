/*
 * Turns the cue and then works out what the aim would hit. On the local player's turn, update
 * applies the drag first and the keys second, and only then draws the guides, so they match this
 * frame's rotation. A sphere sweep from the cue ball yields a hit, the hit becomes an
 * AimSituation, DecideGuides picks what to show, and applyGuides carries that out on lines,
 * markers and cards. The drag state lives in the shot controller: beginDrag sets it, and
 * RotateCueII and RotateTouchPoint read it.
 */
#include "table/aiming/cue_aiming.h"

#include "game/balls_manager.h"
#include "game/card_deck.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "table/cue_controller.h"
#include "table/power/shot_bar_controller.h"
#include "table/power/spin_controller.h"
#include "table/shot_controller.h"
#include "table/solo_cue_controller.h"
#include "table/touch/click_to_point.h"

#include <any>
#include <cmath>
#include <cstring>

using zb::Vec2;
using zb::Vec3;

namespace {
// Depth of a touch point on the cloth.
constexpr float kTableZ = -0.24f;
// How far the aim sweep looks.
constexpr float kSweepLength = 15.0f;
// Reach of the drag-area ray.
constexpr float kCanvasRayLength = 1000.0f;

void setLine(zb::LineRenderer* line, Vec3 a, Vec3 b) {
    if (!line)
        return;
    line->setPositions({a, b});
}
void enable(zb::LineRenderer* line, bool on) {
    if (line)
        line->setEnabled(on);
}
void activate(zb::Object* o, bool on) {
    // The guides ask for the same state frame after frame, so setActive is called only on a real
    // change.
    if (o && o->activeSelf() != on)
        o->setActive(on);
}

// The running hash is shifted into every step, so order counts: two balls that swap places give a
// different key.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}
std::uint64_t mix(std::uint64_t h, Vec3 v) {
    for (float f : {v.x, v.y, v.z}) {
        std::uint32_t bits = 0;
        // The bits of the float are hashed, so even the smallest move of a ball alters what goes
        // into the key.
        std::memcpy(&bits, &f, sizeof bits);
        h = mix(h, bits);
    }
    return h;
}
} // namespace

void CueAiming::awake() {
    if (!controller)
        controller = object().getComponent<ShotController>();
    handleMessage("OnMouseDownCueMotor", [this](const std::any& hit) {
        // A payload of another type is ignored; any_cast would throw on it.
        if (hit.type() == typeid(Vec3))
            OnMouseDownCueMotor(std::any_cast<Vec3>(hit));
    });
    handleMessage("OnMouseUpCueMotor", [this] { OnMouseUpCueMotor(); });
    if (controller) {
        controller->hooks.RubbedCardDown = [this] { RubbedCardDown(); };
        controller->hooks.RubJokerDown = [this] { RubJokerDown(); };
        controller->hooks.StartCueRot = [this] { startRoutine(StartCueRot(), "StartCueRot"); };
    }
}

void CueAiming::start() {
    // The solo row heights follow the card component's rows.
    if (CardsManager* cards = CardsManager::Instance) {
        soloCardRestY = cards->SoloTemp.y;
        // The lift is 0.11 above the row: a rest height of 3.19 gives 3.30, the same as the
        // default fields.
        soloCardLiftY = soloCardRestY + 0.11f;
        soloJokerRestY = cards->JokerTemp1.y;
        soloJokerLiftY = soloJokerRestY + 0.11f;
    }
}

bool CueAiming::isSolo() const {
    // Every controller other than a CueController counts as solo, and so does a null one, because
    // dynamic_cast of null gives null.
    return dynamic_cast<const CueController*>(controller) == nullptr;
}

bool CueAiming::playersTurn() const {
    if (auto* two = dynamic_cast<const CueController*>(controller))
        return two->isLocalPlayer;
    return true;
}

zb::Camera* CueAiming::camera() const {
    if (controller && controller->mainCamera)
        return controller->mainCamera;
    return zb::Camera::main(engine());
}

Vec3 CueAiming::pointerWorld(Vec2 screen) const {
    zb::Camera* cam = camera();
    // Without a camera the result is still in screen units, not world units.
    return cam ? cam->screenToWorldPoint({screen.x, screen.y, 0}) : Vec3{screen.x, screen.y, 0};
}

bool CueAiming::cueInHand() const {
    return (BallsManager::Instance && BallsManager::Instance->if_CUEONHAND) ||
           (controller && controller->movingWhiteBall);
}

bool CueAiming::ballsRolling() const {
    return BallsManager::Instance && BallsManager::Instance->BALLS_IN_MOTION;
}

void CueAiming::update() {
    if (!controller || !controller->cue)
        return;
    bool mine = playersTurn();
    if (mine) {
        RotateCueII();
        if (auto* input = engine().system<zb::InputSystem>()) {
            // Keys and wheel do not need the pointer over the table, so they have their own test
            // apart from RotateCueII. An unset TargetLine or an empty dialogOpen does not block
            // them.
            bool blocked = ballsRolling() || cueInHand() || controller->spinShowed ||
                           !ClickToPoint::touchPointactive ||
                           (controller->TargetLine && !controller->TargetLine->activeInHierarchy()) ||
                           GameManager::Instance().iWon || GameManager::Instance().iLost ||
                           (keyAim.dialogOpen && keyAim.dialogOpen());
            float degrees = keyAim.TurnDegrees(*input);
            if (!blocked && degrees != 0)
                turnCue(aiming::ApplyDragTurn(controller->cue->rotation(), degrees, false, 0));
        }
    }
    // The guides are drawn in the opponent's turn too, from whatever rotation the cue has; only
    // turning is limited to the local player.
    DrawTargetLines();
    // This runs after the turn, so a touch that begins now first reaches RotateCueII in the next
    // frame.
    if (mine && !isSolo())
        touchTracking();
}

void CueAiming::turnCue(zb::Quat rotation) {
    // An equal rotation is dropped so that lastTurnFrame_ marks only frames in which the cue
    // really turned.
    if (controller->cue->rotation() == rotation)
        return;
    controller->cue->setRotation(rotation);
    lastTurnFrame_ = engine().time().frameCount;
}

// ---- turning the cue ----

void CueAiming::RotateCueII() {
    ShotController& c = *controller;
    // The flag ends up true only when the pointer is on the drag area while balls roll, the cue
    // ball is in hand or the spin control is held. The other exits leave it false.
    c.startRotate = false;
    auto* input = engine().system<zb::InputSystem>();
    auto* physics = engine().system<zb::PhysicsWorld>();
    zb::Camera* cam = camera();
    if (!input || !physics || !cam)
        return;
    Vec2 pointer = input->pointerPosition();
    // Leaving here, or at the ray test below, keeps touchMousePos as it was, so the next accepted
    // frame measures its distance from that older point.
    if (!cam->containsScreenPoint(pointer))
        return;
    zb::Ray ray = cam->screenPointToRay(pointer);
    if (!physics->raycast(ray.origin, ray.direction, kCanvasRayLength, c.canvasMask))
        return;

    auto* spin = c.cueSpinObject ? c.cueSpinObject->getComponent<SpinController>() : nullptr;
    if (ballsRolling() || cueInHand() || (spin && spin->mouseDown)) {
        c.startRotate = true;
        return;
    }

    auto* bar = c.ShotBar ? c.ShotBar->getComponent<ShotBarController>() : nullptr;
    bool barHeld = bar && bar->mouseDown;
    float a = 0;
    if (!barHeld && c.displayTouched && !c.isFirstTouch) {
        Vec3 world = pointerWorld(pointer);
        aiming::DragFrame f;
        f.mouseX = input->getAxis("Mouse X");
        f.mouseY = input->getAxis("Mouse Y");
        f.pointer = world.xy();
        f.ball = object().position().xy();
        f.distanceMoved = distance(c.touchMousePos.xy(), world.xy());
        f.touchSensitivity = c.touchSensitivity;
        f.deltaTime = engine().time().deltaTime;
        // The stored point moves on only after distanceMoved has been taken from it; the other way
        // round the distance would be 0 in every frame.
        c.touchMousePos = world;
        a = aiming::DragTurnDegrees(f);
    } else {
        // The first frame of a drag comes here and leaves the angle at 0, so the press itself does
        // not turn the cue. Frames with the shot bar held come here as well.
        c.isFirstTouch = false;
    }
    // ballCollideFirst still holds the previous frame's decision, because DrawTargetLines runs
    // later in update.
    if (c.displayTouched && a != 0)
        turnCue(aiming::ApplyDragTurn(c.cue->rotation(), a, c.ballCollideFirst, engine().time().deltaTime));
}

void CueAiming::beginDrag(Vec3 worldPoint) {
    ShotController& c = *controller;
    c.shotBarSteps = 0;
    c.displayTouched = true;
    c.isFirstTouch = true;
    c.touchMousePos = Vec3::zero();
    // A tap turn still running would go on turning the cue against the new drag.
    stopRoutine("RotateTouchPoint");
    // RotateTouchPoint aims at this point, so the press is kept at cloth depth whatever z it
    // arrived with.
    c.touchPoint = {worldPoint.x, worldPoint.y, kTableZ};
}

void CueAiming::touchTracking() {
    auto* input = engine().system<zb::InputSystem>();
    if (!input || input->touchCount() == 0)
        return;
    const zb::Touch& t = input->getTouch(0);
    if (t.overInterface)
        return;
    if (t.phase == zb::TouchPhase::Began)
        beginDrag(pointerWorld(t.position));
    else if (t.phase == zb::TouchPhase::Ended)
        controller->displayTouched = false;
}

void CueAiming::OnMouseDownCueMotor(Vec3 hitpoint) {
    if (!controller || !playersTurn())
        return;
    beginDrag(hitpoint);
}

void CueAiming::OnMouseUpCueMotor() {
    if (!controller || !playersTurn())
        return;
    controller->displayTouched = false;
}

zb::Routine CueAiming::StartCueRot() {
    startRoutine(RotateTouchPoint(), "RotateTouchPoint");
    // RotateTouchPoint has no test for having reached the point and ends by itself only when balls
    // roll. On a still table this wait is what stops it.
    co_await zb::seconds(tapTurnSeconds);
    stopRoutine("RotateTouchPoint");
}

zb::Routine CueAiming::RotateTouchPoint() {
    // Whose turn it is gets checked once, before the loop, and not again in each frame.
    if (!controller || !(isSolo() || playersTurn()))
        co_return;
    while (!ballsRolling()) {
        Vec3 ball = object().position();
        // Scaling by the frame time keeps the total passed per second at 10: about 0.167 per frame
        // at 60 frames a second, 0.333 at 30.
        turnCue(aiming::TurnCueToward(controller->cue->rotation(), ball, controller->touchPoint,
                                      10.0f * engine().time().deltaTime));
        co_await zb::nextFrame();
    }
}

// ---- the guides ----

void CueAiming::DrawTargetLines() {
    ShotController& c = *controller;
    if (ballsRolling() || !c.posDetector)
        return;
    auto* physics = engine().system<zb::PhysicsWorld>();
    if (!physics)
        return;
    Vec3 centre = object().position();
    // The aim runs from the detector through the ball's centre, flattened to the table plane. A
    // detector at (-3, 0) and a ball at (1, 0) give (4, 0), normalized to (1, 0).
    Vec3 d = centre - c.posDetector->position();
    d.z = 0;
    d = d.normalized();
    // A detector exactly over or under the ball leaves no direction to sweep.
    if (d.sqrLength() == 0)
        return;
    // The line's start follows the ball even when the sweep finds nothing and the rest of the
    // guides stay put.
    if (c.Line && c.Line->positionCount() > 0)
        c.Line->setPosition(0, centre);
    // The sweep sees only the balls and the table: while none of them moved and the cue did not turn, it
    // would find what it found last frame.
    std::uint64_t key = mix(mix(mix(engine().liveSetStamp(), centre), d), std::uint64_t(c.layerMask));
    // A changed sweep radius or another physics world must also force a new sweep.
    key = mix(mix(key, Vec3{c.radius, 0, 0}), reinterpret_cast<std::uintptr_t>(physics));
    // An inactive ball goes in through the inverted key, so hiding a ball without moving it still
    // invalidates the stored sweep.
    if (BallsManager* balls = BallsManager::Instance)
        for (zb::Object* ball : balls->BALLS)
            if (ball)
                key = mix(ball->activeInHierarchy() ? key : ~key, ball->position());
    // A miss is stored too, as an empty sweep_, so an aim that hits nothing is not swept again
    // each frame.
    if (!sweepKey_ || *sweepKey_ != key) {
        sweep_ = physics->sphereCast(centre, c.radius, d, kSweepLength, c.layerMask);
        sweepKey_ = key;
    }
    const std::optional<zb::RaycastHit>& hit = sweep_;
    if (!hit)
        return; // the guides keep their last shape

    // endPosition is where the cue ball's centre stops at contact. From (1, 0) along x with
    // distance 3 it is (4, 0). With radius 0.2, a head-on hit at (4.2, 0) with normal (-1, 0) puts
    // collisionSphere at (4, 0) as well.
    c.endPosition = centre + d * hit->distance;
    c.collisionSphere = hit->point + hit->normal * c.radius;
    if (c.CircleRender)
        c.CircleRender->setPosition(c.endPosition);
    setLine(c.Line, centre, c.endPosition);
    setLine(c.Line1_outer, centre, c.endPosition);

    zb::Object& hitObject = hit->object();
    const std::string& tag = hitObject.tag();
    // The situation is rebuilt even when the sweep was reused, because the turn, the hand and the
    // joker right can change while no ball moves.
    aiming::AimSituation s;
    // Anything whose tag lacks "Ball" becomes -1, which also fails the rank range below. Numbers
    // 14 and 15, labelled as jokers, are not looked up in the hand either.
    s.ballNumber = tag.find("Ball") == std::string::npos ? -1 : BallsManager::BallNumberFromTag(tag);
    s.playersTurn = playersTurn();
    s.handSet = c.myCardsDeck != nullptr;
    s.handHoldsRank =
        c.myCardsDeck && s.ballNumber >= 1 && s.ballNumber <= 13 && c.myCardsDeck->Contian(s.ballNumber);
    s.cueInHand = cueInHand();
    if (GameController* g = GameController::Instance)
        s.jokerRight = s.playersTurn ? g->P1firstBallPot : g->P2firstBallPot;
    s.superTable = GameManager::Instance().isSuper;
    applyGuides(aiming::DecideGuides(s), &hitObject);
}

void CueAiming::applyGuides(const aiming::AimGuides& g, zb::Object* hitBall) {
    ShotController& c = *controller;
    guides_ = g;
    if (GameController* gc = GameController::Instance)
        gc->SwitchTargetCircleMaterial(g.materialBall, c.Line3);

    // Any other action leaves the cards as they are.
    if (g.cards == aiming::CardAction::Lift)
        RubCardUp(g.materialBall);
    else if (g.cards == aiming::CardAction::Lower)
        RubbedCardDown();
    // The decision can repeat every frame; testing isJokerUp lowers the joker once instead of each
    // time.
    if (g.joker == aiming::CardAction::Lower && c.isJokerUp)
        RubJokerDown();

    if (g.headLine && hitBall) {
        // DrawHeadLine uses the hit ball's centre; keep it for the call.
        lastHitBall_ = hitBall;
        DrawHeadLine(object().position());
        lastHitBall_ = nullptr;
    }
    if (g.joker == aiming::CardAction::Lift)
        RubJokerUp();

    activate(c.WrongBall, g.wrongBall);
    if (g.wrongBall && hitBall && c.WrongBall) {
        // The marker belongs on the ball that may not be played, above it in depth.
        Vec3 p = hitBall->position();
        c.WrongBall->setPosition({p.x, p.y, c.WrongBall->position().z});
    }
    // DrawHeadLine has already set the circle, ballCollideFirst and the lines by its own rules.
    // Setting them after it gives the decision in g the last word, so this order must stay.
    activate(c.CircleRender, g.ghostCircle);
    c.ballCollideFirst = g.collideFirst;
    showLines(g.showLines);
}

void CueAiming::showLines(bool show) {
    enable(controller->Line2, show);
    enable(controller->Line3, show);
    enable(controller->Line3_outer, show);
}

void CueAiming::DrawHeadLine(Vec3 linePos) {
    ShotController& c = *controller;
    activate(c.WrongBall, false);
    activate(c.CircleRender, true);
    // lastHitBall_ is set only around the call in applyGuides; a call from elsewhere switches the
    // marker and the circle and stops here.
    if (!lastHitBall_ || !c.cue)
        return;
    Vec3 P = lastHitBall_->position();
    aiming::HeadLine h = aiming::ComputeHeadLine(linePos, c.endPosition, c.collisionSphere, P, c.cue->right(),
                                                 c.cue->up(), c.cueAim);
    setLine(c.Line3, h.objectFrom, h.objectTo);
    setLine(c.Line3_outer, h.objectFrom, h.objectTo);
    setLine(c.Line2, h.deflectFrom, h.deflectTo);
    c.ballCollideFirst = true;
    showLines(GameManager::Instance().isSuper);
}

// ---- cards of the aimed rank ----

bool CueAiming::lineVisible() const {
    zb::LineRenderer* line = controller->Line;
    return line && line->enabled() && line->object().activeInHierarchy();
}

void CueAiming::RubCardUp(int ballNumber) {
    // Lowering comes first so that moving the aim from a 5 to a 9 puts the fives down before the
    // nines rise. If the aim line is hidden or there is no hand, nothing is lifted afterwards.
    RubbedCardDown();
    if (!lineVisible() || !controller->myCardsDeck)
        return;
    float liftY = soloCardLiftY;
    if (!isSolo())
        liftY = (CardsManager::Instance ? CardsManager::Instance->CardTemp1.y : 0) + 0.05f;
    controller->myrubbedCards.clear();
    for (Card& card : controller->myCardsDeck->cards) {
        if (card.rank != ballNumber || !card.cardObject)
            continue;
        Vec3 p = card.cardObject->position();
        // Only the height changes; x and z keep the card's place in the row. The height is
        // absolute, so lifting again in the next frame does not raise it further.
        card.cardObject->setPosition({p.x, liftY, p.z});
        controller->myrubbedCards.push_back(card.rank);
    }
    liftedRank_ = ballNumber;
}

void CueAiming::RubbedCardDown() {
    if (!controller)
        return;
    // The hand is walked again rather than the remembered pointers: struck cards leave the hand, so only
    // cards still in it are touched.
    if (liftedRank_ != 0 && controller->myCardsDeck) {
        // The rest height must come from the same row as the lift in RubCardUp, or cards would
        // settle at a different level from where they started.
        float restY = soloCardRestY;
        if (!isSolo())
            restY = CardsManager::Instance ? CardsManager::Instance->CardTemp1.y : 0;
        for (Card& card : controller->myCardsDeck->cards)
            if (card.rank == liftedRank_ && card.cardObject && !card.cardObject->isDestroyed()) {
                Vec3 p = card.cardObject->position();
                card.cardObject->setPosition({p.x, restY, p.z});
            }
    }
    liftedRank_ = 0;
    controller->myrubbedCards.clear();
}

void CueAiming::RubJokerUp() {
    ShotController& c = *controller;
    // The flag is set even if the hidden line stops the lift, so a later Lower still reaches
    // RubJokerDown and clears it.
    c.isJokerUp = true;
    if (!lineVisible())
        return;
    zb::Object* card = nullptr;
    Vec3 rest;
    if (auto* two = dynamic_cast<CueController*>(&c)) {
        bool mine = two->isLocalPlayer;
        card = mine ? two->L_JokerCard : two->R_JokerCard;
        if (CardsManager* cm = CardsManager::Instance)
            rest = mine ? cm->JokerTemp1 : cm->JokerTemp2;
        else if (card)
            rest = card->position();
        // With a CardsManager the lift starts from the stored row position, not from the card, so
        // repeated calls do not climb: a row at y 2.0 gives 2.1 each time.
        if (card)
            card->setPosition(rest + Vec3{0, 0.1f, 0});
    } else if (auto* solo = dynamic_cast<Solo_CueController*>(&c); solo && solo->JokerCard) {
        card = solo->JokerCard;
        Vec3 p = card->position();
        // The solo row supplies only the height; x and z come from the card itself.
        rest = {p.x, soloJokerRestY, p.z};
        card->setPosition({p.x, soloJokerLiftY, p.z});
    }
    liftedJoker_ = card;
    jokerRest_ = rest;
}

void CueAiming::RubJokerDown() {
    if (!controller)
        return;
    controller->isJokerUp = false;
    // The card may have been destroyed while it was lifted, so the pointer is checked before the
    // move.
    if (liftedJoker_ && !liftedJoker_->isDestroyed()) {
        if (isSolo()) {
            Vec3 p = liftedJoker_->position();
            liftedJoker_->setPosition({p.x, soloJokerRestY, p.z});
        } else {
            // The position saved at the lift is used, so the card goes back to its own side even
            // if the turn has passed to the other player since.
            liftedJoker_->setPosition(jokerRest_);
        }
    }
    liftedJoker_ = nullptr;
}
