/*
 * Toggles the table's menu and takes the player out of the match. The back key reaches ShowMenu,
 * which closes an open menu and fades in a closed one. Both fades run under one routine name, so
 * stopping that name first keeps two of them from driving the group together.
 */
#include "match/bot_game_menu.h"

#include "game/game_manager.h"
#include "match/game_controller.h"
#include "match/menu_fade.h"
#include "match/table_exit.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/selectable.h"

void BotGameMenu::update() {
    if (TableExit::BackKeyTogglesMenu(engine()))
        ShowMenu();
}

void BotGameMenu::ShowMenu() {
    if (showmenu) {
        HideMenu();
        return;
    }
    // Tested after the hide branch, so a menu already open can still be closed once the match is
    // over.
    if (GameController* g = GameController::Instance; g && g->matchOver)
        return;
    stopRoutine("Fade");
    startRoutine(MenuFade::In(group,
                              [this] {
                                  // Set by the fade's callback, so a ShowMenu call before that
                                  // restarts the fade instead of hiding.
                                  showmenu = true;
                                  if (clicktohide)
                                      clicktohide->setInteractable(true);
                              }),
                 "Fade");
}

void BotGameMenu::HideMenu() {
    showmenu = false;
    stopRoutine("Fade");
    startRoutine(MenuFade::Out(group), "Fade");
    // Out of sight at once; the fade only finishes the routine's bookkeeping.
    if (group)
        group->setAlpha(0);
    if (clicktohide)
        clicktohide->setInteractable(false);
}

void BotGameMenu::ShowExitMenu() {
    HideMenu();
    if (auto* popups = zb::PopupManager::Instance)
        popups->show("onlineexit");
}

void BotGameMenu::ExitGame() {
    TableExit::StopTable();
    const std::string& menu = GameManager::Instance().menuScene;
    if (!engine().loadScene(menu))
        zb::log::error(std::string("There is no scene named ") + menu);
}
