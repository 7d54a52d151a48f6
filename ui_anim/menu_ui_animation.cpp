/*
 * Moves menu panels with coroutines built from timed phases, and swaps the menu for the matching
 * screen and back. A public slide call hides or sets up what it needs and hands a routine to
 * startSlide, which lets only one run; the routine chains Phase steps that all read and advance
 * the member time. The matching calls work apart from that clock, through engine tweens and named
 * delayed calls. Whichever slide lifts or returns the main panel shows NeckMenu again as its last
 * step.
 */
#include "ui_anim/menu_ui_animation.h"

#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "ui_anim/menu_moves.h"

#include <algorithm>
#include <functional>

using zb::Object;
using zb::Vec2;

namespace {

// A missing object reads as (0, 0) here and is ignored by put, so a slide with an unset panel
// still runs its full length for the others.
Vec2 at(Object* o) {
    return o ? zb::RectTransform::of(*o).anchoredPosition() : Vec2{};
}

void put(Object* o, Vec2 p) {
    if (o)
        zb::RectTransform::of(*o).setAnchoredPosition(p);
}

} // namespace

// Menu numbers start at 1 and children at 0, so 3 gives child 2. A number outside 1 to 3 gives
// null, and the slide then runs without a sub-menu.
Object* MenuUIAnimation::subMenu(int subContIndex) const {
    if (!SubContentsMenu || subContIndex < 1 || subContIndex > 3)
        return nullptr;
    return SubContentsMenu->child(subContIndex - 1);
}

bool MenuUIAnimation::IsSliding() const {
    // slide_ keeps its id after the routine has finished, so a nonzero id alone does not mean that
    // something is moving.
    return slide_ != 0 && isRoutineRunning(slide_);
}

void MenuUIAnimation::startSlide(zb::Routine slide) {
    // The motions share one clock: the running one ends where it is.
    if (slide_ != 0)
        stopRoutine(slide_);
    slide_ = startRoutine(std::move(slide), "Slide");
}

// ---- the scripted motions ----

zb::Routine MenuUIAnimation::Phase(float duration, std::function<void(float)> apply) {
    // `time` starts with what the phase before ran over its end, so a chain of phases keeps its total
    // length at any frame rate; the last step of each lands exactly on t = 1.
    for (;;) {
        // Applied before the first wait, so a phase takes effect in the frame that enters it. With
        // duration 0.5, a clock going from 0.48 to 0.53 gives t = 1 here; the next phase inherits
        // 0.03 and opens at t = 0.06. A duration of 0 applies t = 1 and ends without waiting.
        apply(duration > 0 ? zb::clamp01(time / duration) : 1);
        if (time >= duration)
            break;
        co_await zb::nextFrame();
        time += engine().time().deltaTime;
    }
    time -= std::max(duration, 0.0f);
}

zb::Routine MenuUIAnimation::PingPanel(Object* o, Vec2 to, float duration) {
    // The start is read when this step begins, so in a chain it picks up wherever the step before
    // left the object. The clock is not reset here, because that would throw away the time carried
    // over.
    Vec2 from = at(o);
    co_await Phase(duration, [=](float t) { put(o, lerp(from, to, t)); });
}

zb::Routine MenuUIAnimation::BounceBack(Object* header, Vec2 headerHome, Object* banner, Vec2 bannerHome,
                                        float duration) {
    // The header returns fully before the banner starts, each taking the whole duration. At 0.5
    // seconds a phase, a lift therefore takes 0.1 + 0.5 + 0.5 + 0.5 = 1.6 seconds and a return
    // 1.5.
    co_await PingPanel(header, headerHome, duration);
    co_await PingPanel(banner, bannerHome, duration);
}

zb::Routine MenuUIAnimation::LerpUpPosition(Object* main, Object* header, Object* sub, Object* banner,
                                            Vec2 target, float duration) {
    time = 0;
    co_await PingPanel(main, at(main) - Vec2{0, 50}, 0.1f); // a little dip before the lift
    // Read after the dip, so the main panel lifts from its lowered place without a jump. The
    // header and banner places must be taken before the next phase moves them, since BounceBack
    // returns both there.
    Vec2 headerHome = at(header), subFrom = at(sub), bannerHome = at(banner), mainFrom = at(main);
    // Local copies let the lambda capture the values, so changing the layout members during a
    // slide does not bend its path.
    const Vec2 bannerTo = BottomScreenDown_Pos, subTo = BottomScreenUp_Pos;
    co_await Phase(duration, [=](float t) {
        // The header changes only its y, while the main panel goes to both coordinates of target.
        put(header, {headerHome.x, zb::lerp(headerHome.y, target.y, t)});
        put(banner, lerp(bannerHome, bannerTo, t));
        put(main, lerp(mainFrom, target, t));
        put(sub, lerp(subFrom, subTo, t));
    });
    co_await BounceBack(header, headerHome, banner, bannerHome, duration);
    menu_moves::SetShown(NeckMenu, true);
}

zb::Routine MenuUIAnimation::LerpDownPosition(Object* sub, Object* header, Object* main, Object* banner,
                                              Vec2 target, float duration) {
    time = 0;
    // All start places are taken before anything moves; the header and banner ones also serve as
    // the goals of BounceBack.
    Vec2 headerHome = at(header), subFrom = at(sub), bannerHome = at(banner), mainFrom = at(main);
    const Vec2 subTo{target.x, 0}, mainTo = MainContentHome_Pos;
    const float headerToY = TopScreenUp_Pos.y, bannerToY = BottomScreenDown_Pos.y;
    co_await Phase(duration, [=](float t) {
        put(sub, lerp(subFrom, subTo, t));
        put(header, {headerHome.x, zb::lerp(headerHome.y, headerToY, t)});
        put(banner, {bannerHome.x, zb::lerp(bannerHome.y, bannerToY, t)});
        put(main, lerp(mainFrom, mainTo, t));
    });
    co_await BounceBack(header, headerHome, banner, bannerHome, duration);
    menu_moves::SetShown(NeckMenu, true);
}

// ---- slides ----

void MenuUIAnimation::pingPanel(Object* bounceObject, float x, float y, float duration) {
    // PingPanel continues from the current clock so that it can be one step of a chain; used
    // alone, it needs the clock set to 0 first.
    time = 0;
    startSlide(PingPanel(bounceObject, {x, y}, duration));
}

void MenuUIAnimation::SlideGameContentsMenu(int subContIndex) {
    GameManager::Instance().Solo = subContIndex == 1;
    // Hidden for the whole slide; LerpUpPosition shows it again once the banner is back.
    menu_moves::SetShown(NeckMenu, false);
    SubContentIndex = subContIndex;
    startSlide(LerpUpPosition(GameContentsMenu, HeaderMenu, subMenu(subContIndex), BottomBanner,
                              TopScreenUp_Pos, interpolationPerct));
}

void MenuUIAnimation::BackToMainContent(int subContIndex) {
    menu_moves::SetShown(NeckMenu, false);
    SubContentIndex = subContIndex;
    // BottomScreenUp_Pos is the target for the sub-menu here, whereas the lift passes the main
    // panel's target; the main panel returns to MainContentHome_Pos.
    startSlide(LerpDownPosition(subMenu(subContIndex), HeaderMenu, GameContentsMenu, BottomBanner,
                                BottomScreenUp_Pos, interpolationPerct));
}

// ---- matching ----

MatchingScreenHooks* MenuUIAnimation::matchingScreen() const {
    return matching_ ? matching_ : engine().findComponent<MatchingScreenHooks>();
}

void MenuUIAnimation::SlideMatching_SideIn() {
    cancelInvoke("MoveOut"); // a late MoveOut of a cancelled search would show the menu over this one
    for (Object* o : {SubContentsMenu, NeckMenu, HeaderMenu, BottomBanner})
        menu_moves::SetShown(o, false);
    // The tweens last half a second, so both sides have arrived before the versus display comes up
    // at one second.
    MoveIn(0.5f, 200, OppSide_Match);
    MoveIn(0.5f, -200, MySide_Match);
    invoke("ShowVersus", 1, [this] { ShowVersus(); });
    if (MatchingScreenHooks* screen = matchingScreen())
        screen->MatchWithAI();
}

void MenuUIAnimation::SlideMatching_SideOut() {
    // A versus display still pending would otherwise appear after the search was cancelled.
    cancelInvoke("ShowVersus");
    MatchingScreenHooks* screen = matchingScreen();
    if (screen) {
        screen->CancelMatching();
        VersusDisplay v = screen->Versus();
        for (Object* o : {v.VSObj, v.MyNameFrame, v.OppoNameFrame, v.MatchStatus})
            menu_moves::SetShown(o, false);
    }
    for (Object* side : {OppSide_Match, MySide_Match})
        if (side)
            engine().tweens().cancelAll(*side); // a move-in still running would carry them off again
    put(OppSide_Match, {498, 5.6f});
    put(MySide_Match, {-501, 5.6f});
    GameManager::Instance().isMatching = false;
    // The name lets SlideMatching_SideIn cancel this call when a new search starts within the half
    // second.
    invoke("MoveOut", 0.5f, [this] { MoveOut(); });
}

// Shows the same four objects that SlideMatching_SideIn hides, so a panel added to one list
// belongs in the other too.
void MenuUIAnimation::MoveOut() {
    for (Object* o : {SubContentsMenu, HeaderMenu, BottomBanner, NeckMenu})
        menu_moves::SetShown(o, true);
}

void MenuUIAnimation::ShowVersus() {
    // The screen is looked up when the delayed call fires, not when it was scheduled, so one that
    // has gone by then is simply skipped.
    if (MatchingScreenHooks* screen = matchingScreen())
        menu_moves::ShowVersus(screen->Versus());
}

void MenuUIAnimation::HideVersus() {
    if (MatchingScreenHooks* screen = matchingScreen())
        menu_moves::HideVersus(screen->Versus());
}

void MenuUIAnimation::MoveIn(float seconds, float farX, Object* MoveObj) {
    menu_moves::MoveIn(seconds, farX, MoveObj);
}

void MenuUIAnimation::MatchPlayer(Object* myCoinBox, Object* oppCoinBox) {
    MatchingScreenHooks* screen = matchingScreen();
    VersusDisplay v = screen ? screen->Versus() : VersusDisplay{};
    // The address of v is used only during this call. Without a screen null is passed, and the
    // boxes and sides still move.
    menu_moves::MatchPlayer(myCoinBox, MySide_Match, oppCoinBox, OppSide_Match, screen ? &v : nullptr);
}

void MenuUIAnimation::ScreenWipeIn() {
    if (!ScreenWipeInImage)
        return;
    // The wipe has its own routine name and clock, so it can run beside a slide; only an earlier
    // wipe is replaced.
    stopRoutine("ImageClearOut");
    startRoutine(menu_moves::ClearOut(*this, ScreenWipeInImage, 5, &wipe_time), "ImageClearOut");
}
