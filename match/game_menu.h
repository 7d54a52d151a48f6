#pragma once
// The table menu with the one free restart of a stay at a table, the paid rematch and the exit. Its
// panels (menu, restart and exit confirmations) each carry an animator; the restart and exit panels are
// never shown together. The marker "RESTARTED" says the free restart has been used: the caption then
// reads "RESTART [ 0 ]" until the player enters a table afresh.
//
// A restart or rematch never loads without its coins: with too few the player reads "Not Enough Coins."
// and keeps the free restart; a rematch's fee is charged through the back-end and the table loads only
// once the back-end has kept the new balance.
#include "match/alive_token.h"
#include "platform/core/component.h"

#include <string>

namespace zb {
class Object;
class CanvasGroup;
class UiText;
} // namespace zb

class GameMenu : public zb::Component {
public:
    zb::Object* MenuObject = nullptr;
    zb::Object* RestartObject = nullptr;
    zb::Object* ExitObject = nullptr;
    zb::UiText* RestartText = nullptr;
    zb::CanvasGroup* group = nullptr;
    bool isMenuShow = false, isRestartShow = false, isExitShow = false;
    // Where a rematch leads (empty: the current table again).
    std::string rematchScene;

    void ShowMenu();
    void HideMenu();
    void ShowRestartMenu();
    void HideRestartMenu();
    void ShowExitMenu();
    void HideExitMenu();
    void BackgroundPressed();
    void Restart();
    void Rematch();
    void ExitGame();

    [[nodiscard]] static bool FreeRestartUsed();
    [[nodiscard]] static std::string RestartCaption(); // "RESTART [ 1 ]" or "RESTART [ 0 ]"
    bool charging() const { return charging_; }
    std::string lastMessage; // the message shown last (tests)

private:
    void message(const std::string& text);
    void panel(zb::Object* o, bool show, const char* state);
    bool charging_ = false;
    AliveToken alive_;
};
