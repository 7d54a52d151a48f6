/*
 * Brings the two-player table up in order: first the cue ball's controller and the shooting side,
 * then the rack, then the deal. The controller found in the first step is kept and handed to the
 * base class through shotController. If none is found, the rack and the deal still go ahead.
 */
#include "table/balls_controller.h"

#include "game/card_dealer.h"
#include "game/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "table/cue_controller.h"

void BallsController::start() {
    SetUpCurrPlayer();
    SetUpBalls();
    DealCardsOnBoard();
}

void BallsController::onDestroy() {
    // The planner pointer is static and outlives this object, so it is cleared only when it is
    // this object's own planner.
    if (logicAI && object().getComponent<AI_SimuleHook>() == logicAI)
        logicAI = nullptr;
}

void BallsController::SetUpCurrPlayer() {
    chkCueControl = WhiteBall ? WhiteBall->getComponent<CueController>() : nullptr;
    if (!chkCueControl) {
        zb::log::error("BallsController: no CueController on the cue ball");
        return;
    }
    if (GameManager::Instance().OppBot) {
        chkCueControl->isLocalPlayer = true;
        logicAI = object().getComponent<AI_SimuleHook>();
    } else {
        chkCueControl->isLocalPlayer = false;
    }
}

void BallsController::SetUpBalls() {
    RegisterCueBall();
    SetUp_ZembroStyle();
}

void BallsController::DealCardsOnBoard() {
    if (CardDealer::Instance)
        CardDealer::Instance->Bot_InitialDeck();
    else
        zb::log::error("BallsController: no card dealer in the scene");
}

ShotController* BallsController::shotController() const {
    return chkCueControl;
}
