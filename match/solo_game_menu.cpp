/*
 * Opens and closes the solo menu with a fade and passes restart and exit on to pop-ups and to
 * TableExit. The back key calls ShowMenu(), which works as a toggle on the group's alpha. The
 * restart and exit choices hide the menu before their pop-up shows. The paid restart finishes
 * later, in a callback guarded by alive_ and charging_.
 */
#include "match/solo_game_menu.h"

#include "game/game_manager.h"
#include "match/finish_eve.h"
#include "match/game_controller.h"
#include "match/game_menu.h"
#include "match/menu_fade.h"
#include "match/table_exit.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

bool SoloGameMenu::shown() const {
    return group && group->alpha() > 0 && group->object().activeInHierarchy();
}

void SoloGameMenu::update() {
    if (TableExit::BackKeyTogglesMenu(engine()))
        ShowMenu();
}

void SoloGameMenu::ShowMenu() {
    GameController* g = GameController::Instance;
    // Alpha above 0 counts as open, so a press during a fade-out starts the fade-out again instead
    // of reopening the menu.
    if (group && group->alpha() > 0) {
        HideMenu();
        return;
    }
    if (g && g->matchOver)
        return;
    if (RestartText)
        RestartText->setText(GameMenu::RestartCaption());
    // Both directions share the routine name "Fade"; stopping it first keeps two fades from
    // driving the same group at once.
    stopRoutine("Fade");
    startRoutine(MenuFade::In(group,
                              [this] {
                                  if (clicktohide)
                                      clicktohide->setInteractable(true);
                              }),
                 "Fade");
}

void SoloGameMenu::HideMenu() {
    if (clicktohide)
        clicktohide->setInteractable(false);
    stopRoutine("Fade");
    startRoutine(MenuFade::Out(group), "Fade");
}

void SoloGameMenu::ShowRestartMenu() {
    HideMenu();
    if (auto* popups = zb::PopupManager::Instance)
        popups->show("solorestart");
}

void SoloGameMenu::ShowExitMenu() {
    HideMenu();
    if (auto* popups = zb::PopupManager::Instance)
        popups->show("soloexit");
}

void SoloGameMenu::message(const std::string& text) {
    lastMessage = text;
    TableExit::ShowMessage(text);
}

void SoloGameMenu::RestartSolo() {
    // charging_ goes in by reference and is cleared when the fee is answered, so the watch has to
    // tell that this menu is gone before the answer writes to it.
    TableExit::PaidReload(engine(), alive_.watch(), charging_,
                          [this](const std::string& why) { message(why); });
}

void SoloGameMenu::ExitGame() {
    HideMenu();
    TableExit::StopTable();
    if (zb::Object* finish = engine().find("FinishEvent"))
        if (auto* eve = finish->getComponent<FinishEve>())
            eve->ScreenWipeOut();
}
