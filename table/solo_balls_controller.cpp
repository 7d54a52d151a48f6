/*
 * Sets up the solo table at start and tells the inherited rack code which shot controller to work
 * with.
 */
#include "table/solo_balls_controller.h"

#include "game/card_dealer.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "table/solo_cue_controller.h"

void Solo_BallsController::start() {
    SetUpBall();
}

// A missing shot controller or dealer is logged and the remaining steps still run;
// shotController() then returns null in the first case.
void Solo_BallsController::SetUpBall() {
    chkCueControl = WhiteBall ? WhiteBall->getComponent<Solo_CueController>() : nullptr;
    if (!chkCueControl)
        zb::log::error("Solo_BallsController: no Solo_CueController on the cue ball");
    RegisterCueBall();
    SetUp_ZembroStyle();
    if (CardDealer::Instance)
        CardDealer::Instance->Solo_InitialDeck();
    else
        zb::log::error("Solo_BallsController: no card dealer in the scene");
}

ShotController* Solo_BallsController::shotController() const {
    return chkCueControl;
}
