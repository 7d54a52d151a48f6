#pragma once
// The solo table's menu: restart and exit, each through its confirmation pop-up ("solorestart",
// "soloexit"). A paid restart charges the entry fee through the back-end and reloads the table once the
// back-end has kept the new balance; the one free restart of the stay (GameMenu) is offered first.
// Escape, the menu button or a press outside the menu's buttons open and close it.
#include "match/alive_token.h"
#include "platform/core/component.h"

#include <string>

namespace zb {
class Object;
class CanvasGroup;
class UiText;
class Selectable;
} // namespace zb

class SoloGameMenu : public zb::Component {
public:
    zb::CanvasGroup* group = nullptr;
    zb::Selectable* clicktohide = nullptr; // the press-outside area
    zb::UiText* RestartText = nullptr;

    void ShowMenu();
    void HideMenu();
    void ShowRestartMenu();
    void ShowExitMenu();
    void RestartSolo();
    void ExitGame();
    [[nodiscard]] bool shown() const;
    bool charging() const { return charging_; }
    std::string lastMessage;

protected:
    void update() override;

private:
    void message(const std::string& text);
    bool charging_ = false;
    AliveToken alive_;
};
