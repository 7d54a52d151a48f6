/*
 * Marks a ball with a ring when its number matches the player's hand or a joker whose Face flag is
 * set. While the controller's isplayRing is on, update() runs a repeating timer that shows and
 * hides the ring; a press of the hint button suspends that timer until it is released. Both routes
 * go through RingFocus(), which decides, and showRing(), which places the ring and starts its
 * animation.
 */
#include "table/aiming/ball_focus_circle.h"

#include "game/balls_manager.h"
#include "game/card_deck.h"
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "match/joker_flip.h"
#include "platform/core/engine.h"
#include "table/cue_controller.h"
#include "table/lock_z_position.h"
#include "table/power/animator_states.h"
#include "table/shot_controller.h"

void BallFocusCircle::start() {
    // The tag is given after the ball is made from its template, so it is read here rather than in awake.
    ballNumber = BallsManager::BallNumberFromTag(object().tag());
    if (!script)
        script = object().getComponent<LockZPosition>();
    isSoloplaying = GameManager::Instance().Solo;
    if (ringTemplate && !ring) {
        ring = &engine().instantiate(*ringTemplate, object().position(), ringTemplate->rotation());
        ring->setTemplate(false);
        ring->setActive(false);
    }
    if (zb::Object* ball = engine().find("CueBall"))
        if (auto* c = ball->getComponent<ShotController>()) {
            // The hook holds the engine and not this component, so it does not depend on this ball
            // staying alive. Each ball that starts installs an equivalent hook over the last.
            zb::Engine* e = &engine();
            c->hooks.ReleaseHintRings = [e] { ReleaseAll(*e); };
        }
}

void BallFocusCircle::onDestroy() {
    if (ring && !ring->isDestroyed())
        engine().destroy(*ring);
    ring = nullptr;
}

void BallFocusCircle::ReleaseAll(zb::Engine& engine) {
    for (auto* f : engine.findComponents<BallFocusCircle>())
        f->UnPressHashButton();
}

bool BallFocusCircle::ballInPlay() const {
    // A ball without a LockZPosition component counts as in play.
    return !script || script->ballActive;
}

void BallFocusCircle::update() {
    GameController* g = GameController::Instance;
    if (!g || !g->isplayRing || hasHpress)
        return;
    // With no online cue control the turn is taken to be the local player's.
    bool playersTurn = isSoloplaying || !g->onlineCuecontrol || g->onlineCuecontrol->IsLocalPlayer();
    if (!playersTurn)
        return;
    // Above zero the ring may show; from 0 down to -15 it stays hidden, then the timer returns to
    // 10. That makes about 10 seconds on and 15 off, counted only on the player's turn.
    secsToNext -= engine().time().deltaTime;
    if (secsToNext > 0) {
        bool rolling = BallsManager::Instance && BallsManager::Instance->BALLS_IN_MOTION;
        // Rolling balls hide the ring without stopping the timer, so a long shot uses up part of
        // the showing time.
        if (!ballInPlay() || rolling)
            UnRingFoucs();
        else
            RingFocus();
        return;
    }
    UnRingFoucs();
    if (secsToNext <= -15)
        secsToNext = 10;
}

void BallFocusCircle::RingFocus() {
    GameController* g = GameController::Instance;
    if (!g || !ballInPlay())
        return;
    bool show = false;
    if (ballNumber == 14 || ballNumber == 15) {
        zb::Object* joker = isSoloplaying ? g->JokerCard : g->L_JokerCard;
        if (auto* flip = joker ? joker->getComponent<JokerFlip>() : nullptr)
            show = flip->Face;
    }
    CardDeck* hand = isSoloplaying ? g->SoloDeck : g->LeftDeck;
    if (hand && ballNumber >= 1 && ballNumber <= 13 && hand->Contian(ballNumber))
        show = true;
    if (show)
        showRing();
}

void BallFocusCircle::showRing() {
    if (!ring)
        return;
    ring->setActive(true);
    zb::Vec3 p = object().position();
    // The ring follows the ball in x and y but keeps its own z, which preserves its depth.
    ring->setPosition({p.x, p.y, ring->position().z});
    // This runs every frame while the ring shows, so the flag keeps the animation from restarting
    // each time. UnRingFoucs() clears it for the next showing.
    if (!playing_) {
        PlayAnimatorState(anim ? anim : ring, animName);
        playing_ = true;
    }
}

void BallFocusCircle::UnRingFoucs() {
    if (ring && ring->activeSelf())
        ring->setActive(false);
    playing_ = false;
}

void BallFocusCircle::PressHashButton() {
    const GameManager& gm = GameManager::Instance();
    if (!gm.iWon && !gm.iLost) {
        // Setting the flag makes update() return early, so the timer cannot hide the ring during
        // the press.
        hasHpress = true;
        RingFocus();
    } else {
        UnRingFoucs();
        hasHpress = false;
    }
}

void BallFocusCircle::UnPressHashButton() {
    hasHpress = false;
    // Starting at -1 puts the timer in its hidden phase, so the ring next returns after about 14
    // seconds of counted time.
    secsToNext = -1;
    GameController* g = GameController::Instance;
    if (g && g->isplayRing)
        UnRingFoucs();
}
