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

void Solo_CueController::CheckLogic() {
    GameController* g = GameController::Instance;
    restoreCueLayer();
    if (!g)
        return;
    const std::string& cueDrop = StaticString::potedCueBall;
    bool opening = !(g->BallsStriked || g->ValidPot || !g->BallTouchBeforeStrike.empty());
    auto respotInHand = [this] {
        WhiteBallPosition();
        if (ballHand)
            ballHand->setActive(true);
    };
    if (g->BallsStriked || g->ValidPot || !g->BallTouchBeforeStrike.empty()) {
        g->BallsStriked = true;
        if (!g->FirstBallTouched) {
            g->WasFault = true;
            if (g->FaultMessage.empty())
                g->FaultMessage = StaticString::faultCueBallDidntStrike;
        } else if (g->BallTouchedBand == 0) {
            g->WasFault = true;
            if (g->FaultMessage.empty())
                g->FaultMessage = StaticString::invalidShotNoBandContact;
        }
        if (g->isJokerTouched && !g->isJokeerDropped) {
            g->WasFault = true;
            g->Sol_coinNumberSubAnime();
            if (g->FaultMessage.find(StaticString::noLicsense) != std::string::npos) {
                g->FaultMessage = StaticString::noLicsense;
            } else {
                g->FaultMessage = StaticString::noJkPoted;
                g->P1firstBallPot = false;
                if (JokerFlip* card = soloJoker(*this, *g); card && card->Face) {
                    g->UpdateLeftCount(true);
                    card->Face = false;
                    card->Flip();
                }
            }
        }
        // From the third red card on the cue ball stays off: the next red card ends the match anyway.
        bool mayRespot = g->RedCardCount <= 2;
        if (!g->ValidPot) {
            g->WasFault = true;
            if (g->PickUpMessage == cueDrop && mayRespot)
                respotInHand();
        } else if (g->WasFault && g->PickUpMessage == cueDrop && mayRespot) {
            respotInHand();
        }
        if (g->isJokeerDropped) {
            if (g->WasFault)
                g->Sol_coinNumberSubAnime();
            else
                g->Sol_coinNumberAddingnAnime();
            JokerBallPosition();
        }
    } else {
        g->WasFault = true;
        if (g->FaultMessage.empty())
            g->FaultMessage = StaticString::invalidStrike;
        g->BallsStriked = true;
        g->BallTouchBeforeStrike.clear();
        if (g->PickUpMessage == cueDrop)
            respotInHand();
    }
    chkLogicDone = true;
    auto* lock = object().getComponent<LockZPosition>();
    g->RecordJudgedShot(opening, true, lock ? lock->ballNumber : 0);
    NextTurn();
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
        for (int n : potted)
            cards->leftDeckEmpty = cards->SoloDestroyRank(n);
    }
    if (!g)
        return;
    if (g->WasFault) {
        if (gm.iLost)
            return;
    } else if (g->CheckCardsEmptynessAndRedCards()) {
        JokerFlip* card = soloJoker(*this, *g);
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
    controlsShown = true;
}

void Solo_CueController::HideAllControls() {
    ShotController::HideAllControls();
    if (hooks.HideAccuBar)
        hooks.HideAccuBar();
    if (hooks.RubbedCardDown)
        hooks.RubbedCardDown();
}

void Solo_CueController::TakeHand(CardDeck* hand, zb::Object* jokerCard, zb::Object*) {
    myCardsDeck = hand;
    JokerCard = jokerCard;
}
