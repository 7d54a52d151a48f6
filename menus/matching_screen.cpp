/*
 * Fades the matching screen in and out and runs the search behind it. StartMatchMaking starts the
 * fade, schedules the versus display and hands over to MatchMaking; StopMatchMaking undoes all
 * three and clears the search flags in the GameManager.
 */
#include "menus/matching_screen.h"

#include "game/game_manager.h"
#include "menus/ai_process.h"
#include "menus/match_making.h"
#include "platform/core/engine.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_text.h"

namespace {
// Both fades run under this one name, so stopping it before a start keeps a pending fade-out from
// blanking a screen that was just reopened.
constexpr const char* kFade = "MatchingFade";

void show(zb::Object* o, bool on) {
    if (o)
        o->setActive(on);
}

void setStatus(zb::Object* plate, const std::string& text) {
    if (!plate)
        return;
    if (auto* label = plate->getComponentInChildren<zb::UiText>(true))
        label->setText(text);
}
} // namespace

void MatchingScreen::awake() {
    claimInstance();
}

void MatchingScreen::onDestroy() {
    releaseInstance();
}

bool MatchingScreen::open() const {
    // Stays true for the second between StopMatchMaking and the alpha reaching 0.
    return group && group->alpha() > 0;
}

void MatchingScreen::StartMatchMaking() {
    cancelInvoke("ShowVersus");
    stopRoutine(kFade);
    startRoutine(fadeIn(), kFade);
    invoke("ShowVersus", 1, [this] { ShowVersus(); });
    if (matchMaking)
        matchMaking->MatchWithAI();
}

zb::Routine MatchingScreen::fadeIn() {
    if (!group)
        co_return;
    group->setAlpha(0);
    group->setInteractable(false);
    group->setBlocksRaycasts(false);
    while (group->alpha() < 1) {
        co_await zb::nextFrame();
        // Alpha grows by the frame time, so the fade takes about one second; the cap at 1 lets the
        // loop end exactly there. Input stays off until then.
        group->setAlpha(std::min(1.0f, group->alpha() + engine().time().deltaTime));
    }
    group->setInteractable(true);
    group->setBlocksRaycasts(true);
}

void MatchingScreen::ShowVersus() {
    show(VSObj, true);
    show(MyNameFrame, true);
    show(OppoNameFrame, true);
    show(MatchStatus, true);
    if (OppoNameText)
        OppoNameText->setText("who?..");
    setStatus(MatchStatus, "linking...");
}

void MatchingScreen::MatchFound() {
    if (MySide_Match)
        MySide_Match->play("MySideMoveIn");
    if (OppSide_Match)
        OppSide_Match->play("OppSideMoveIn");
}

void MatchingScreen::StopMatchMaking() {
    // Without this, a stop within the first second would be followed by ShowVersus bringing the
    // hidden frames back.
    cancelInvoke("ShowVersus");
    stopRoutine(kFade);
    // The screen stops taking touches at once and fades away a second later.
    if (group) {
        group->setInteractable(false);
        group->setBlocksRaycasts(false);
    }
    startRoutine(fadeOutLater(), kFade);
    if (AiProcess::Instance)
        AiProcess::Instance->StopMatching();
    if (matchMaking)
        matchMaking->StopMatching();
    show(VSObj, false);
    show(OppoNameFrame, false);
    show(MyNameFrame, false);
    show(MatchStatus, false);
    GameManager::Instance().isMatching = false;
    GameManager::Instance().MatchIt = false;
}

zb::Routine MatchingScreen::fadeOutLater() {
    co_await zb::seconds(1);
    // The alpha drops to 0 in a single step after the wait.
    if (group)
        group->setAlpha(0);
}
