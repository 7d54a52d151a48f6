#pragma once
// The two-player table's menu: the exit through its confirmation pop-up ("onlineexit"); leaving loads
// the menu the table was entered from at once and the entry fee stays spent. Escape, the menu button or a
// press outside the menu's buttons open and close it.
#include "platform/core/component.h"

namespace zb {
class CanvasGroup;
class Selectable;
} // namespace zb

class BotGameMenu : public zb::Component {
public:
    zb::CanvasGroup* group = nullptr;
    zb::Selectable* clicktohide = nullptr;
    bool showmenu = false;

    void ShowMenu();
    void HideMenu();
    void ShowExitMenu();
    void ExitGame();

protected:
    void update() override;
};
