/*
 * Drains the running side's ring each frame and ends the turn when it is empty. resetTimers picks
 * the side and starts the clock; update lowers the fill, starts the ticking and, at zero, stops
 * itself before passing the turn through the shot controller.
 */
#include "match/online_turn_timer.h"

#include "audio/table_sounds.h"
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"

#include <algorithm>

float Online_TurnTimer::TurnLength(int side) const {
    GameManager& gm = GameManager::Instance();
    return TurnTime + float(side == 1 ? gm.qTime : gm.ai_qTime);
}

void Online_TurnTimer::setFill(int side, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    (side == 1 ? fill1 : fill2) = amount;
    if (zb::Image* ring = side == 1 ? imageClock1 : imageClock2)
        ring->setFillAmount(amount);
}

void Online_TurnTimer::resetTimers(int current) {
    StopTickingSound();
    timeSoundsStarted = false;
    currentImage = current;
    setFill(current, 1);
    setFill(current == 1 ? 2 : 1, 0);
    stopTimer = false;
}

void Online_TurnTimer::StopTickingSound() {
    TableSounds::StopLoop("tick");
}

void Online_TurnTimer::update() {
    if (stopTimer)
        return;
    int side = currentImage == 2 ? 2 : 1;
    float length = TurnLength(side);
    // The fill is a share of the turn: a 30 second turn loses a tenth in 3 seconds. A length of
    // zero or less empties the ring in one frame.
    float fill = (side == 1 ? fill1 : fill2) - (length > 0 ? engine().time().deltaTime / length : 1.0f);
    setFill(side, fill);
    fill = side == 1 ? fill1 : fill2;
    // The last quarter, 7.5 seconds of a 30 second turn. The flag lets this happen once per turn,
    // and the opponent's turn stays silent.
    if (fill < 0.25f && !timeSoundsStarted) {
        if (side == 1)
            TableSounds::StartLoop("tick");
        timeSoundsStarted = true;
    }
    if (fill > 0)
        return;
    ShotTurnHooks* controller = CueController;
    if (!controller && GameController::Instance)
        controller = GameController::Instance->onlineCuecontrol;
    // Set before NextTurn, so a clock restarted from there is not stopped again.
    stopTimer = true;
    if (side == 1)
        StopTickingSound();
    // A timed-out turn strikes nothing more: a release of this frame still waiting for its physics step,
    // or the opponent's plan, is dropped.
    if (controller)
        controller->DropTimedOutShot(side == 1);
    // The fault has to be recorded before NextTurn, which ends the turn according to it.
    if (GameController::Instance)
        GameController::Instance->WasFault = true;
    if (controller)
        controller->NextTurn();
    if (side == 1)
        TableSounds::Play("failTurn");
}
