/*
 * Drives the menu by playing named animator states, toggling objects and running timed routines.
 * Opening a sub-menu also writes the table kind to GameManager, while closing one leaves it alone.
 * Starting and stopping a search share a fade routine and two delayed calls, found again by their
 * names; each cancels what the other may have left pending, so the latest call decides what the
 * screen shows.
 */
#include "ui_anim/main_menu_animate.h"

#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"
#include "ui_anim/menu_moves.h"

#include <string>

using zb::Object;

namespace {

// The matching screen's fade-in, a frame at a time.
zb::Routine FadeInMatching(zb::CanvasGroup* group, const zb::Engine* engine) {
    // Input stays off until the loop has ended, so a fade stopped halfway leaves the group without
    // interaction.
    group->setAlpha(0);
    group->setInteractable(false);
    group->setBlocksRaycasts(false);
    float alpha = 0;
    while (alpha < 1) {
        co_await zb::nextFrame();
        alpha += engine->time().deltaTime;
        group->setAlpha(alpha);
    }
    group->setInteractable(true);
    group->setBlocksRaycasts(true);
}

void HideMatching(zb::CanvasGroup* group) {
    group->setAlpha(0);
    group->setInteractable(false);
    group->setBlocksRaycasts(false);
}

} // namespace

// A null target returns without a log line, so scene objects may be left unset.
void MainMenuAnimate::playState(Object* target, std::string_view state) const {
    if (!target)
        return;
    auto* animator = target->getComponent<zb::Animator>();
    if (!animator) {
        zb::log::info("MainMenuAnimate: " + target->name() + " has no animator for " + std::string(state));
        return;
    }
    animator->play(state); // an unknown state logs and changes nothing
}

// ---- sub-menus and stores ----

void MainMenuAnimate::showSub(Object* sub) {
    PingPongHeader();
    menu_moves::SetShown(BottomBanner, false);
    playState(sub, "lift_solosub");
    playState(GameContent, "lift_maingame");
}

void MainMenuAnimate::hideSub(Object* sub) {
    PingPongHeader();
    menu_moves::SetShown(BottomBanner, true);
    playState(sub, "lift_solosubBack");
    playState(GameContent, "lift_maingameBack");
}

void MainMenuAnimate::ShowZembroSoloSub() {
    GameManager::Instance().Solo = true;
    GameManager::Instance().OppBot = false;
    showSub(ZembroSub);
}

void MainMenuAnimate::HideZembroSoloSub() {
    hideSub(ZembroSub);
}

void MainMenuAnimate::ShowZembroOnlineSub() {
    GameManager::Instance().Solo = false;
    showSub(ZembroOnlineSub);
}

void MainMenuAnimate::HideZembroOnlineSub() {
    hideSub(ZembroOnlineSub);
}

void MainMenuAnimate::PingPongHeader() {
    playState(HeaderMenu, "headermenupingpong"); // play always starts at the beginning
}

void MainMenuAnimate::SlideUpCueStore() {
    menu_moves::SetShown(ShowCueStore, true);
    playState(ShowCueStore, "CueStoreShowUp_Animation");
}

void MainMenuAnimate::SlideUpZembroShop() {
    menu_moves::SetShown(ShowZembroShop, true);
    // Calling an empty std::function throws, so a scene that sets no coin tab hook goes straight
    // on to the animation.
    if (ShowCoinStore)
        ShowCoinStore();
    playState(ShowZembroShop, "CueStoreShowUp_Animation");
}

// ---- wipe and moves ----

void MainMenuAnimate::ScreenWipeIn() {
    ImageClearOut(5);
}

void MainMenuAnimate::ImageClearOut(float waittime) {
    if (!ScreenWipeInImage)
        return;
    // Two wipes would lower the same fill and advance the same wipe_time, so the running one,
    // found by its name, ends first.
    stopRoutine("ImageClearOut");
    startRoutine(menu_moves::ClearOut(*this, ScreenWipeInImage, waittime, &wipe_time), "ImageClearOut");
}

void MainMenuAnimate::MoveIn(float time, float farX, Object* MoveObj) {
    menu_moves::MoveIn(time, farX, MoveObj);
}

void MainMenuAnimate::MatchPlayer(Object* myCoinBox, Object* oppCoinBox) {
    MatchingScreenHooks* screen = matchingScreen();
    VersusDisplay v = screen ? screen->Versus() : VersusDisplay{};
    // A null display makes the shared move leave the emblem and the pot alone; the boxes and sides
    // move either way.
    menu_moves::MatchPlayer(myCoinBox, MySide_Match, oppCoinBox, OppSide_Match, screen ? &v : nullptr);
}

// ---- matching hooks ----

MatchingScreenHooks* MainMenuAnimate::matchingScreen() const {
    // Without a screen given to SetMatchingScreen the scene is searched on each call, and the
    // result is not kept.
    return matching_ ? matching_ : engine().findComponent<MatchingScreenHooks>();
}

void MainMenuAnimate::StartMatchMaking() {
    // A cancel's pending hide must not blank the screen of this new search.
    cancelInvoke("HideMatching");
    cancelInvoke("ShowVersus");
    if (MatchMakingCanvasGroup) {
        // An earlier fade still running would write alpha alongside the new one.
        stopRoutine("FadeInMatching");
        startRoutine(FadeInMatching(MatchMakingCanvasGroup, &engine()), "FadeInMatching");
    }
    // Only the versus display waits; the search itself is started below in this same call.
    invoke("ShowVersus", 1, [this] { ShowVersus(); });
    if (MatchingScreenHooks* screen = matchingScreen())
        screen->MatchWithAI();
}

void MainMenuAnimate::StopMatchMaking() {
    // A versus display still due would come up over the cancelled search.
    cancelInvoke("ShowVersus");
    // Left running, the fade would keep brightening the cancelled screen and turn its input on at
    // the end.
    stopRoutine("FadeInMatching");
    if (MatchMakingCanvasGroup) {
        zb::CanvasGroup* group = MatchMakingCanvasGroup;
        // Until this fires the screen keeps the alpha the stopped fade left: one cancelled at 0.4
        // stays at 0.4 for the second, then drops to 0.
        invoke("HideMatching", 1, [group] { HideMatching(group); });
    }
    MatchingScreenHooks* screen = matchingScreen();
    if (screen) {
        screen->CancelMatching();
        VersusDisplay v = screen->Versus();
        menu_moves::SetShown(v.VSObj, false);
        menu_moves::SetShown(v.OppoNameFrame, false);
        menu_moves::SetShown(v.MyNameFrame, false);
        menu_moves::SetShown(v.MatchStatus, false);
    }
    // This stands outside the screen check, so the flag clears even when no matching screen is
    // found.
    GameManager::Instance().isMatching = false;
}

void MainMenuAnimate::ShowVersus() {
    if (MatchingScreenHooks* screen = matchingScreen())
        menu_moves::ShowVersus(screen->Versus());
}

void MainMenuAnimate::MatchFound() {
    playState(MySide_Match, "MySideMoveIn");
    playState(OppSide_Match, "OppSideMoveIn");
}
