/*
 * Decides at the end of an animation state whether a foul still earns a card. The state's exit
 * runs the check against the current GameController, then the deal, which looks up the "Foul"
 * object and does nothing if it or its RedCards is absent.
 */
#include "match/after_red_card.h"

#include "game/game_manager.h"
#include "match/game_controller.h"
#include "match/red_cards.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

bool AfterRedCard::CardDue() {
    GameController* g = GameController::Instance;
    // A match decided or left deals no more cards.
    if (!g || g->matchOver)
        return false;
    if (GameManager::Instance().Solo)
        return g->RedCardCount <= 3;
    // One side's fourth card is enough to stop the deal: counts of 4 and 0 give false.
    return g->L_RedCardCount <= 3 && g->R_RedCardCount <= 3;
}

void AfterRedCard::onStateExit(zb::Animator& animator) {
    GiveCardIfDue(animator.engine());
}

void AfterRedCard::GiveCardIfDue(zb::Engine& engine) {
    if (CardDue())
        GiveAcard(engine);
}

void AfterRedCard::GiveAcard(zb::Engine& engine) {
    if (zb::Object* foul = engine.find("Foul"))
        if (auto* cards = foul->getComponent<RedCards>())
            cards->SheffulACard();
}
