#pragma once
// MainMenuAnimate: the main menu's motion. Sub-menus lift in and out by animator states (and choose the
// table kind in the game record), the header bounces, the stores slide up, the screen wipe clears the
// menu, and the opponent-matching screen is faded in, labelled and animated through the matching hooks.
//
// Matching hooks (for the table choice and the matching screen):
//   StartMatchMaking()  the player chose the two-player table and can pay: fades the matching screen in
//                       over a second (alpha follows frame time), shows the versus display a second
//                       later, and starts the search (MatchingScreenHooks::MatchWithAI). The caller then
//                       writes the entry fee into the two stake texts.
//   StopMatchMaking()   cancels: the search stops at once, the versus display hides, isMatching clears,
//                       and the screen becomes invisible a second later. Starting again within that
//                       second keeps the new search's screen.
//   ShowVersus()        shows the versus emblem, both name plates and the status plate, with "who?.." as
//                       the opponent's name and "linking..." as the status (called by StartMatchMaking).
//   MatchFound()        the matching screen found its opponent: both sides play their move-in states
//                       ("MySideMoveIn" on MySide_Match, "OppSideMoveIn" on OppSide_Match).
//   MatchPlayer(my, opp) moves both stake boxes and both sides apart, hides the emblem, shows the pot.
// The matching screen is a MatchingScreenHooks (matching_screen_hooks.h).
//
// Objects without an Animator, or with no state of the name played, are skipped with a log line.
#include "platform/core/component.h"
#include "ui_anim/matching_screen_hooks.h"

#include <functional>
#include <string_view>

namespace zb {
class CanvasGroup;
class Image;
class Object;
} // namespace zb

class MainMenuAnimate : public zb::Component {
public:
    // ---- Scene objects ----
    zb::Object* ZembroSub = nullptr;       // the solo sub-menu
    zb::Object* ZembroOnlineSub = nullptr; // the two-player sub-menu
    zb::Object* GameContent = nullptr;
    zb::Object* HeaderMenu = nullptr;
    zb::Object* BottomBanner = nullptr;
    zb::Object* MySide_Match = nullptr;
    zb::Object* OppSide_Match = nullptr;
    zb::CanvasGroup* MatchMakingCanvasGroup = nullptr;
    zb::Object* ShowCueStore = nullptr;
    zb::Object* ShowZembroShop = nullptr;
    zb::Image* ScreenWipeInImage = nullptr; // a filled image over the menu
    // Opens the shop on its coin tab; set by the scene that holds the store.
    std::function<void()> ShowCoinStore;
    // Seconds the running wipe has cleared for (runtime).
    float wipe_time = 0;

    // ---- Sub-menus and stores ----
    // Solo sub-menu: sets Solo and clears OppBot in the game record.
    void ShowZembroSoloSub();
    void HideZembroSoloSub();
    // Two-player sub-menu: clears Solo (OppBot is left as it is).
    void ShowZembroOnlineSub();
    void HideZembroOnlineSub();
    // Restarts the header's bounce from its beginning.
    void PingPongHeader();
    void SlideUpCueStore();
    void SlideUpZembroShop();

    // ---- Wipe and moves ----
    // ImageClearOut(5).
    void ScreenWipeIn();
    // Shows the wipe image, waits a second, then lowers its fill (fast above 0.3, slower below) until it is
    // empty or `waittime` seconds of wiping have passed, and hides it. A new wipe replaces a running one.
    void ImageClearOut(float waittime);
    // Tweens the object's local x to `farX` over `time` seconds.
    void MoveIn(float time, float farX, zb::Object* MoveObj);
    void MatchPlayer(zb::Object* myCoinBox, zb::Object* oppCoinBox);

    // ---- Matching hooks (see above) ----
    void StartMatchMaking();
    void StopMatchMaking();
    void ShowVersus();
    void MatchFound();

    void SetMatchingScreen(MatchingScreenHooks* screen) { matching_ = screen; }
    MatchingScreenHooks* matchingScreen() const;

private:
    void playState(zb::Object* target, std::string_view state) const;
    void showSub(zb::Object* sub);
    void hideSub(zb::Object* sub);

    MatchingScreenHooks* matching_ = nullptr;
};
