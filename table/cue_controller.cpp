/*
 * Passes the turn between the player and the opponent. NextTurn tidies up after a shot, then
 * leaves the change to the red-card flow or calls TurnChange, which picks inMyTurn or onOppTurn;
 * both end in startTurn. isLocalPlayer is the state the rest hangs on: startTurn sets it anew, and
 * the joker, stat and control code reads it. Each side's stats and potted ranks live in
 * GameManager, so they carry over from one turn to the next.
 */
#include "table/cue_controller.h"

#include "game/balls_manager.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "game/static_string.h"
#include "match/game_controller.h"
#include "match/joker_flip.h"
#include "match/online_turn_timer.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "table/aiming/aim_rules.h"
#include "table/balls_controller.h"
#include "table/funnle_controller.h"
#include "table/lock_z_position.h"

namespace {

// The shooter gives up the joker right: its joker card turns face down and stops counting.
void turnJokerDown(bool& right, JokerFlip* card, const std::function<void()>& count) {
    // The right goes even when there is no card to show it. The count runs only for a card that is
    // face up, and before Face is cleared.
    right = false;
    if (card && card->Face) {
        count();
        card->Face = false;
        card->Flip();
    }
}

JokerFlip* jokerOf(zb::Object* card) {
    return card ? card->getComponent<JokerFlip>() : nullptr;
}

} // namespace

void CueController::awake() {
    ShotController::awake();
    GameManager& gm = GameManager::Instance();
    // These are the player's stats; startTurn replaces them with those of whichever side is
    // shooting.
    xCueForce = float(gm.qPower);
    cueAim = aiming::MakeDecimalNosForCueAim(gm.qAim);
    if (gm.OppBot) {
        auto bit = [](const char* name) {
            int layer = zb::Engine::nameToLayer(name);
            // An unknown layer gives an empty mask instead of a shift by a negative number, which
            // would be undefined.
            return layer >= 0 ? 1 << layer : 0;
        };
        mainBallMask = bit("CueBall");
        wallMask = bit("Wall");
        ballMask = bit("Ball");
        wallAndBallMask = wallMask | ballMask;
    }
}

void CueController::strikeStarted() {
    if (turntimerscript) {
        turntimerscript->stopTimer = true;
        turntimerscript->StopTickingSound();
    }
}

void CueController::loseJokerRight(GameController& g) {
    CardsManager* cards = CardsManager::Instance;
    // The side is read from isLocalPlayer, so this has to run before startTurn hands the turn
    // over. The card given through TakeHand comes first, then the referee's, then the one in
    // CardsManager.
    if (isLocalPlayer) {
        JokerFlip* card = jokerOf(L_JokerCard ? L_JokerCard : g.L_JokerCard);
        if (!card && cards)
            card = cards->LeftJoker;
        turnJokerDown(g.P1firstBallPot, card, [&g] { g.L_UpdateLeftCount(true, false); });
    } else {
        JokerFlip* card = jokerOf(R_JokerCard ? R_JokerCard : g.R_JokerCard);
        if (!card && cards)
            card = cards->RightJoker;
        turnJokerDown(g.P2firstBallPot, card, [&g] { g.R_UpdateLeftCount(true, false); });
    }
}

void CueController::NextTurn() {
    if (hooks.resetPositions)
        hooks.resetPositions();
    if (FunnleController::Instance)
        FunnleController::Instance->Drop_balls();
    Rest_NavigationMeters();
    GameController* g = GameController::Instance;
    // A fault message stops the direct change here; otherwise the turn would pass before the extra
    // card is dealt.
    if (g && !g->FaultMessage.empty()) {
        // The red-card flow changes the turn once its extra card is dealt.
        g->ShowRedCard();
        return;
    }
    if (GameManager::Instance().OppBot)
        TurnChange();
}

void CueController::TurnChange() {
    GameController* g = GameController::Instance;
    bool fault = g && g->WasFault;
    // A clean shot keeps the turn and a fault passes it. With the player shooting, true != false
    // leads to inMyTurn and true != true to onOppTurn; with the opponent shooting, false != false
    // keeps its turn and false != true gives it to the player. Without a referee the shot counts
    // as clean.
    if (isLocalPlayer != fault)
        inMyTurn();
    else
        onOppTurn();
}

void CueController::inMyTurn() {
    if (GameManager::Instance().OppBot && AI_SimuleHook::aijokerpotted > 0)
        AI_SimuleHook::aijokerpotted = 0;
    // The planner is stopped before the player's turn starts, so a plan still under way cannot
    // fire into it.
    if (BallsController::logicAI)
        BallsController::logicAI->StopAI();
    BallsManager* registry = BallsManager::Instance;
    if (registry && registry->CUE_DROP && ballHand)
        ballHand->setActive(true);
    oppstartShoot = false;
    startTurn(true);
}

void CueController::onOppTurn() {
    // Cleared so that the flag does not put the ball in the player's hand on a later turn.
    if (BallsManager* registry = BallsManager::Instance)
        registry->CUE_DROP = false;
    // The opponent never has the ball in hand: its marker goes, also after the player's turn timed out.
    if (ballHand)
        ballHand->setActive(false);
    if (ballMoveHighLight)
        ballMoveHighLight->setActive(false);
    startTurn(false);
}

void CueController::startTurn(bool player) {
    GameManager& gm = GameManager::Instance();
    GameController* g = GameController::Instance;
    isLocalPlayer = player;
    if (BallsManager* registry = BallsManager::Instance)
        registry->ResetBallsMotion();
    // The ranks the new shooter potted since its last turn leave its hand.
    auto& potted = player ? gm.L_CurrentPottedBalls : gm.R_CurrentPottedBalls;
    // The list also holds ranks that the other side potted for this hand, because twoHandCheck in
    // LockZPosition files a ball under both hands that hold it. The deck flag keeps the result of
    // the last rank struck.
    if (CardsManager* cards = CardsManager::Instance) {
        for (int rank : potted) {
            if (player)
                cards->leftDeckEmpty = cards->LeftDestroyRank(rank);
            else
                cards->rightDeckEmpty = cards->RightDestroyRank(rank);
        }
    }
    // This is a reference into GameManager, so clearing it stops the same ranks from being struck
    // again next turn.
    potted.clear();
    if (!g)
        return;
    // The check has to follow the removal of the potted ranks, since those can empty a hand. When
    // the match ends here, neither the controls, the planner nor the clock is started.
    if (g->CheckCardsEmptynessAndRedCards()) {
        g->FinishGame();
        return;
    }
    // TurnChange has already read WasFault by now, so the rules can be reset for the new shot.
    g->ResetRules();
    cueAim = aiming::MakeDecimalNosForCueAim(player ? gm.qAim : gm.ai_qAim);
    xCueForce = float(player ? gm.qPower : gm.ai_qPower);
    if (player)
        g->SetMy_CueSkin();
    else
        g->SetOpp_CueSkin();
    startRoutine(ShowAllControls(true), "ShowAllControls");
    if (!player && BallsController::logicAI)
        BallsController::logicAI->StartAI(*this);
    if (turntimerscript)
        turntimerscript->resetTimers(player ? 1 : 2);
}

zb::Routine CueController::ShowAllControls(bool midaim) {
    co_await zb::seconds(0.5);
    if (cue) {
        zb::Vec3 p = object().position();
        // Only x and y follow the ball; the cue keeps its own depth.
        cue->setPosition({p.x, p.y, cue->position().z});
        for (auto* r : cue->getComponentsInChildren<zb::Renderer>(true))
            r->setEnabled(true);
    }
    if (midaim) {
        double from = engine().time().time;
        // The turning is bounded by elapsed time, not by a frame count, and each step is scaled by
        // the frame time, so it lasts equally long at different frame rates.
        while (engine().time().time - from < loopDuration) {
            TurnCueToward(midPointToaim, 10 * engine().time().deltaTime);
            co_await zb::nextFrame();
        }
    }
    // Read after the waits, so the bar depends on who has the turn at this moment and not on who
    // had it when the routine started.
    if (isLocalPlayer && hooks.ShowShotBar)
        hooks.ShowShotBar();
    if (TargetLine)
        TargetLine->setActive(true);
    controlsShown = true;
}

void CueController::Rest_NavigationMeters() {
    if (hooks.HideBallLabels)
        hooks.HideBallLabels();
    GameController* g = GameController::Instance;
    if (g && g->isplayRing && hooks.ReleaseHintRings)
        hooks.ReleaseHintRings();
    if (hooks.RubbedCardDown)
        hooks.RubbedCardDown();
    if (hooks.RubJokerDown)
        hooks.RubJokerDown();
}

void CueController::TakeHand(CardDeck* hand, zb::Object* jokerCard, zb::Object* opponentJokerCard) {
    myCardsDeck = hand;
    L_JokerCard = jokerCard;
    R_JokerCard = opponentJokerCard;
}

void CueController::ResetTurnClock() {
    // Side 1 is the player, as in startTurn, where the opponent's clock is side 2.
    if (turntimerscript)
        turntimerscript->resetTimers(1);
}

void CueController::StopTurnClock() {
    if (turntimerscript) {
        turntimerscript->stopTimer = true;
        turntimerscript->StopTickingSound();
    }
}

void CueController::DropTimedOutShot(bool playersTurn) {
    // The shot is dropped for either side. After that the opponent's turn only needs its planner
    // stopped, while the player's needs the power bar hidden and the cue put back.
    startShoot = false;
    shotBarSteps = 0;
    if (!playersTurn && BallsController::logicAI)
        BallsController::logicAI->StopAI();
    if (playersTurn) {
        if (hooks.HideShotBar)
            hooks.HideShotBar();
        if (hooks.ResetCue)
            hooks.ResetCue();
    }
}
