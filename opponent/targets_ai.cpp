/*
 * Hooks the aim points up to the planner at start.
 */
#include "opponent/targets_ai.h"

#include "game/game_manager.h"
#include "opponent/ai_simule.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "table/balls_controller.h"

void TargetsAI::start() {
    if (!GameManager::Instance().OppBot) {
        engine().destroy(object());
        return;
    }
    // A null hook, or one of another type, gives null here and the engine is searched instead.
    auto* planner = dynamic_cast<AI_Simule*>(BallsController::logicAI);
    if (!planner)
        planner = engine().findComponent<AI_Simule>();
    if (planner)
        planner->targetsAI = this;
}
