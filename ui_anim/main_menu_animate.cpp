#include "ui_anim/main_menu_animate.h"

#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"

#include <string>

using zb::Object;

namespace {

void setActive(Object* o, bool on) {
    if (o)
        o->setActive(on);
}

// Wipe speeds: the fill falls by this much a second above and below 0.3.
constexpr float kFastWipe = 5.0f / 5;
constexpr float kSlowWipe = 1.0f / 5;

// The matching screen's fade-in, a frame at a time.
zb::Routine FadeInMatching(zb::CanvasGroup* group, const zb::Engine* engine) {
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
    setActive(BottomBanner, false);
    playState(sub, "lift_solosub");
    playState(GameContent, "lift_maingame");
}

void MainMenuAnimate::hideSub(Object* sub) {
    PingPongHeader();
    setActive(BottomBanner, true);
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
    setActive(ShowCueStore, true);
    playState(ShowCueStore, "CueStoreShowUp_Animation");
}

void MainMenuAnimate::SlideUpZembroShop() {
    setActive(ShowZembroShop, true);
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
    stopRoutine("ImageClearOut");
    auto wipe = [](MainMenuAnimate* self, zb::Image* image, float limit) -> zb::Routine {
        image->object().setActive(true);
        self->wipe_time = 0;
        co_await zb::seconds(1);
        while (self->wipe_time < limit) {
            float dt = self->engine().time().deltaTime;
            if (image->fillAmount() != 0)
                self->wipe_time += dt;
            else
                self->wipe_time = limit + 1; // cleared: done
            float speed = image->fillAmount() >= 0.3f ? kFastWipe : kSlowWipe;
            image->setFillAmount(image->fillAmount() - speed * dt);
            co_await zb::nextFrame();
        }
        image->object().setActive(false);
    };
    startRoutine(wipe(this, ScreenWipeInImage, waittime), "ImageClearOut");
}

void MainMenuAnimate::MoveIn(float time, float farX, Object* MoveObj) {
    if (!MoveObj)
        return;
    zb::Vec3 p = MoveObj->localPosition();
    engine().tweens().moveLocal(*MoveObj, {farX, p.y, p.z}, time);
}

void MainMenuAnimate::MatchPlayer(Object* myCoinBox, Object* oppCoinBox) {
    MoveIn(1, -150, myCoinBox);
    MoveIn(1, -150, MySide_Match);
    MoveIn(1, 150, oppCoinBox);
    MoveIn(1, 150, OppSide_Match);
    if (MatchingScreenHooks* screen = matchingScreen()) {
        VersusDisplay v = screen->Versus();
        setActive(v.VSObj, false);
        setActive(v.CoinsCenter, true);
    }
}

// ---- matching hooks ----

MatchingScreenHooks* MainMenuAnimate::matchingScreen() const {
    return matching_ ? matching_ : engine().findComponent<MatchingScreenHooks>();
}

void MainMenuAnimate::StartMatchMaking() {
    // A cancel's pending hide must not blank the screen of this new search.
    cancelInvoke("HideMatching");
    cancelInvoke("ShowVersus");
    if (MatchMakingCanvasGroup) {
        stopRoutine("FadeInMatching");
        startRoutine(FadeInMatching(MatchMakingCanvasGroup, &engine()), "FadeInMatching");
    }
    invoke("ShowVersus", 1, [this] { ShowVersus(); });
    if (MatchingScreenHooks* screen = matchingScreen())
        screen->MatchWithAI();
}

void MainMenuAnimate::StopMatchMaking() {
    // A versus display still due would come up over the cancelled search.
    cancelInvoke("ShowVersus");
    stopRoutine("FadeInMatching");
    if (MatchMakingCanvasGroup) {
        zb::CanvasGroup* group = MatchMakingCanvasGroup;
        invoke("HideMatching", 1, [group] { HideMatching(group); });
    }
    MatchingScreenHooks* screen = matchingScreen();
    if (screen) {
        screen->CancelMatching();
        VersusDisplay v = screen->Versus();
        setActive(v.VSObj, false);
        setActive(v.OppoNameFrame, false);
        setActive(v.MyNameFrame, false);
        setActive(v.MatchStatus, false);
    }
    GameManager::Instance().isMatching = false;
}

void MainMenuAnimate::ShowVersus() {
    MatchingScreenHooks* screen = matchingScreen();
    if (!screen)
        return;
    VersusDisplay v = screen->Versus();
    setActive(v.VSObj, true);
    setActive(v.MyNameFrame, true);
    setActive(v.OppoNameFrame, true);
    setActive(v.MatchStatus, true);
    if (v.OppoNameText)
        v.OppoNameText->setText("who?..");
    if (v.MatchStatus)
        if (auto* status = v.MatchStatus->getComponentInChildren<zb::UiText>(true))
            status->setText("linking...");
}

void MainMenuAnimate::MatchFound() {
    playState(MySide_Match, "MySideMoveIn");
    playState(OppSide_Match, "OppSideMoveIn");
}
