#include "table/power/cue_spin_show.h"

#include "game/balls_manager.h"
#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "table/cue_controller.h"
#include "table/power/animator_states.h"
#include "table/power/menu_color_controller.h"
#include "table/touch/click_to_point.h"

void CueSpinShow::start() {
    if (!controller)
        if (zb::Object* ball = engine().find("CueBall"))
            controller = ball->getComponent<ShotController>();
}

void CueSpinShow::onPointerDown(const zb::PointerEvent&) {
    if (BallsManager::Instance && BallsManager::Instance->BALLS_IN_MOTION)
        return;
    if (!controller)
        start();
    if (!controller)
        return;
    // Only the shooter at this seat opens it: a press during the opponent's turn leaves no open flag
    // behind (the flag stops the arrow keys and the wheel from turning the cue).
    auto* two = dynamic_cast<CueController*>(controller);
    bool show = two ? two->isLocalPlayer : true;
    if (!show)
        return;
    controller->spinShowed = true;
    ShowCueSpinBall(true);
}

void CueSpinShow::ShowCueSpinBall(bool show) {
    if (!show)
        return;
    ClickToPoint::touchPointactive = false;
    if (GameController* g = GameController::Instance)
        g->DeacitveCueRotate();
    PlayAnimatorState(bigCueSpin, "CueSpinFade");
    PlayAnimatorState(blackRect, "ChangeAlpha");
    if (menuColorController)
        menuColorController->Paint(MenuButton, menuColorController->customcolor);
}
