/*
 * Adds the solo rules to the shared shot controller: its power stat, joker card, coins and turn
 * flow. After a judged shot NextTurn resets the spin and releases the dropped balls, then
 * setMyTurn strikes potted ranks from the hand. That either ends the game or starts
 * ShowAllControls, which brings the controls back for the same player.
 */
#include "table/solo_cue_controller.h"

#include "game/balls_manager.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "game/static_string.h"
#include "match/game_controller.h"
#include "match/joker_flip.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "table/funnle_controller.h"
#include "table/lock_z_position.h"

namespace {

// Tries this controller's card, then the game controller's; if that gives no JokerFlip, the cards
// manager's. The result can still be null.
JokerFlip* soloJoker(const Solo_CueController& c, const GameController& g) {
    zb::Object* card = c.JokerCard ? c.JokerCard : g.JokerCard;
    JokerFlip* flip = card ? card->getComponent<JokerFlip>() : nullptr;
    if (!flip && CardsManager::Instance)
        flip = CardsManager::Instance->SoloJoker;
    return flip;
}

} // namespace

float Solo_CueController::strikePowerStat() const {
    return float(GameManager::Instance().qPower);
}

// Only a card whose Face is still set is counted off and flipped; otherwise just the first-ball
// flag is cleared.
void Solo_CueController::loseJokerRight(GameController& g) {
    g.P1firstBallPot = false;
    if (JokerFlip* card = soloJoker(*this, g); card && card->Face) {
        g.UpdateLeftCount(true);
        card->Face = false;
        card->Flip();
    }
}

// The marker was deactivated by HideAllControls at the strike, so it has to be switched on again.
void Solo_CueController::respotCueBall() {
    WhiteBallPosition();
    if (ballHand)
        ballHand->setActive(true);
}

void Solo_CueController::countJokerCoins(GameController& g, JokerCoins coins) {
    if (coins == JokerCoins::Penalty)
        g.Sol_coinNumberSubAnime();
    else if (coins == JokerCoins::Bonus)
        g.Sol_coinNumberAddingnAnime();
}

void Solo_CueController::NextTurn() {
    if (hooks.resetPositions)
        hooks.resetPositions();
    if (FunnleController::Instance)
        FunnleController::Instance->Drop_balls();
    GameController* g = GameController::Instance;
    if (g && !g->FaultMessage.empty())
        g->ShowRedCard();
    setMyTurn();
}

void Solo_CueController::setMyTurn() {
    GameManager& gm = GameManager::Instance();
    GameController* g = GameController::Instance;
    oppstartShoot = false;
    if (BallsManager::Instance)
        BallsManager::Instance->ResetBallsMotion();
    if (CardsManager* cards = CardsManager::Instance) {
        // Every ball potted so far: ranks already struck are simply not found again.
        std::vector<std::int32_t> potted = gm.CurrentPottedBalls;
        // The list is walked as a copy, so changes to the original cannot disturb the loop.
        // leftDeckEmpty keeps the last call's result.
        for (int n : potted)
            cards->leftDeckEmpty = cards->SoloDestroyRank(n);
    }
    if (!g)
        return;
    // WasFault is read before ResetRules below. A fault skips the winning check and stops the turn
    // only if the game is lost.
    if (g->WasFault) {
        if (gm.iLost)
            return;
    } else if (g->CheckCardsEmptynessAndRedCards()) {
        JokerFlip* card = soloJoker(*this, *g);
        // Running out of cards is not enough to finish: the joker must still be face up and have
        // been dropped, or play goes on.
        if (card && card->Face && g->isJokeerDropped) {
            g->FinishGame();
            return;
        }
    }
    g->ResetRules();
    startRoutine(ShowAllControls(true), "ShowAllControls");
}

zb::Routine Solo_CueController::ShowAllControls(bool midaim) {
    co_await zb::seconds(0.5);
    GameController* g = GameController::Instance;
    // Checked after the pause, so time that ran out meanwhile ends the game before any control
    // appears.
    if (g && !g->CheckSoloGameTimerAlive()) {
        g->SoloTimesUp();
        co_return;
    }
    if (cue) {
        zb::Vec3 p = object().position();
        cue->setPosition({p.x, p.y, cue->position().z});
        for (auto* r : cue->getComponentsInChildren<zb::Renderer>(true))
            r->setEnabled(true);
    }
    if (midaim) {
        // The turn is bounded by time, not frames; at 60 frames a second each blend is about 0.17.
        double from = engine().time().time;
        while (engine().time().time - from < loopDuration) {
            TurnCueToward(midPointTo_auto_aim, 10 * engine().time().deltaTime);
            co_await zb::nextFrame();
        }
    }
    if (hooks.ShowAccuBar)
        hooks.ShowAccuBar();
    if (hooks.ShowShotBar)
        hooks.ShowShotBar();
    if (TargetLine)
        TargetLine->setActive(true);
    // Set last, so waiting players do not act while the cue is still turning.
    controlsShown = true;
}

// The strike calls this too, so lifted cards are lowered as soon as the ball is hit.
void Solo_CueController::HideAllControls() {
    ShotController::HideAllControls();
    if (hooks.HideAccuBar)
        hooks.HideAccuBar();
    if (hooks.RubbedCardDown)
        hooks.RubbedCardDown();
}

// The third argument is ignored. The stored joker card becomes soloJoker's first choice.
void Solo_CueController::TakeHand(CardDeck* hand, zb::Object* jokerCard, zb::Object*) {
    myCardsDeck = hand;
    JokerCard = jokerCard;
}
