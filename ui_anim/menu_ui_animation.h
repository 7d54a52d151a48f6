#pragma once
// MenuUIAnimation: the older menu controller, with scripted panel slides. Choosing a table kind lifts the
// main panel away and slides its sub-menu up while the header and the bottom banner dip out and come back;
// going back reverses it. The matching entry slides the two sides in and starts a search.
//
// Every slide is scripted a frame at a time on one shared clock, with t = time / duration clamped to
// 0..1; each step of a slide lands exactly on its end, and the time a frame runs past the end of one step
// goes on to the next, so a slide takes the same time at any frame rate. Positions are anchored positions
// of the layout rectangles.
// Starting a slide ends one still running (they share the clock, so only one can run).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "ui_anim/matching_screen_hooks.h"

#include <functional>

namespace zb {
class Image;
class Object;
} // namespace zb

class MenuUIAnimation : public zb::Component {
public:
    // ---- Scene objects and layout ----
    zb::Object* GameContentsMenu = nullptr; // the main panel
    zb::Object* SubContentsMenu = nullptr;  // children 0, 1, 2: the sub-menus
    zb::Object* HeaderMenu = nullptr;
    zb::Object* NeckMenu = nullptr;
    zb::Object* BottomBanner = nullptr;
    zb::Object* MySide_Match = nullptr;
    zb::Object* OppSide_Match = nullptr;
    zb::Object* MatchPannel = nullptr;
    zb::Image* ScreenWipeInImage = nullptr;
    int SubContentIndex = 0;
    zb::Vec2 TopScreenUp_Pos{0, 720};
    zb::Vec2 BottomScreenUp_Pos{0, 0};
    zb::Vec2 BottomScreenDown_Pos{0, -720};
    // Where the main panel rests when no sub-menu shows.
    zb::Vec2 MainContentHome_Pos{1359.5f, 0};
    float interpolationPerct = 0.5f; // seconds of each slide
    // Runtime: the clock all scripted motions share.
    float time = 0;
    float wipe_time = 0;

    // ---- Slides ----
    // i = 1, 2 or 3 lifts sub-menu i − 1 (and Solo = i is 1).
    void SlideGameContentsMenu(int subContIndex);
    // Brings the main panel back from sub-menu i − 1.
    void BackToMainContent(int subContIndex);
    // Moves `bounceObject` straight to (x, y) over `duration` seconds.
    void pingPanel(zb::Object* bounceObject, float x, float y, float duration);
    bool IsSliding() const;

    // ---- Matching ----
    // Hides the menu, moves both sides in, shows the versus display a second later and starts a search.
    void SlideMatching_SideIn();
    // Cancels the search, puts the sides back and brings the menu back half a second later.
    void SlideMatching_SideOut();
    void ShowVersus();
    void HideVersus();
    void MoveOut();
    void MatchPlayer(zb::Object* myCoinBox, zb::Object* oppCoinBox);
    void MoveIn(float time, float farX, zb::Object* MoveObj);
    void ScreenWipeIn();

    void SetMatchingScreen(MatchingScreenHooks* screen) { matching_ = screen; }
    MatchingScreenHooks* matchingScreen() const;

private:
    zb::Routine Phase(float duration, std::function<void(float)> apply);
    zb::Routine PingPanel(zb::Object* o, zb::Vec2 to, float duration);
    zb::Routine LerpUpPosition(zb::Object* main, zb::Object* header, zb::Object* sub, zb::Object* banner,
                               zb::Vec2 target, float duration);
    zb::Routine LerpDownPosition(zb::Object* sub, zb::Object* header, zb::Object* main, zb::Object* banner,
                                 zb::Vec2 target, float duration);
    zb::Routine BounceBack(zb::Object* header, zb::Vec2 headerHome, zb::Object* banner, zb::Vec2 bannerHome,
                           float duration);
    zb::Object* subMenu(int subContIndex) const;
    void startSlide(zb::Routine slide);

    MatchingScreenHooks* matching_ = nullptr;
    zb::RoutineId slide_ = 0;
};
