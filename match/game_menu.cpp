/*
 * Runs the table menu and turns its buttons into table actions. ShowMenu works as a toggle, and
 * HideMenu closes both confirmation panels along with the menu. The flags isRestartShow and
 * isExitShow keep those panels apart: each show method gives way while the other's flag is set.
 * Restart and Rematch hand the reload to TableExit, while ExitGame stops the table and leaves for
 * the menu scene.
 */
#include "match/game_menu.h"

#include "game/game_manager.h"
#include "match/finish_eve.h"
#include "match/menu_fade.h"
#include "match/table_exit.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_text.h"

namespace {
constexpr const char* kRestarted = "RESTARTED";
}

// The key's presence alone counts, so the 0 that Restart stores under it still means used.
bool GameMenu::FreeRestartUsed() {
    return zb::Prefs::shared().hasKey(kRestarted);
}

std::string GameMenu::RestartCaption() {
    return FreeRestartUsed() ? "RESTART [ 0 ]" : "RESTART [ 1 ]";
}

// On show the object is activated before its state plays; on hide it is deactivated last. An
// animator without the named state is not asked to play, and the object is still switched.
void GameMenu::panel(zb::Object* o, bool show, const char* state) {
    if (!o)
        return;
    if (show)
        o->setActive(true);
    if (auto* animator = o->getComponent<zb::Animator>(); animator && animator->hasState(state))
        animator->play(state);
    if (!show)
        o->setActive(false);
}

void GameMenu::ShowMenu() {
    if (isMenuShow) {
        HideMenu();
        return;
    }
    if (FreeRestartUsed() && RestartText)
        RestartText->setText("RESTART [ 0 ]");
    isMenuShow = true;
    if (MenuObject)
        MenuObject->setActive(true);
    // A fade still running would go on changing the same group's alpha, so it is stopped first.
    stopRoutine("Fade");
    startRoutine(MenuFade::In(group), "Fade");
}

void GameMenu::HideMenu() {
    isMenuShow = false;
    panel(MenuObject, false, "HideMenu");
    HideRestartMenu();
    HideExitMenu();
}

void GameMenu::ShowRestartMenu() {
    if (isExitShow)
        return;
    isRestartShow = true;
    panel(RestartObject, true, "ShowRestartMenu");
}

void GameMenu::HideRestartMenu() {
    panel(RestartObject, false, "HideRestartMenu");
    isRestartShow = false;
}

void GameMenu::ShowExitMenu() {
    if (isRestartShow)
        return;
    isExitShow = true;
    panel(ExitObject, true, "ShowRestartMenu");
}

void GameMenu::HideExitMenu() {
    panel(ExitObject, false, "HideRestartMenu");
    isExitShow = false;
}

void GameMenu::BackgroundPressed() {
    if (isRestartShow)
        HideRestartMenu();
    if (isExitShow)
        HideExitMenu();
}

void GameMenu::message(const std::string& text) {
    lastMessage = text;
    TableExit::ShowMessage(text);
}

void GameMenu::Restart() {
    if (FreeRestartUsed()) {
        HideRestartMenu();
        message(TableExit::kOutOfRestarts);
        return;
    }
    GameManager& gm = GameManager::Instance();
    if (gm.MyCoins < gm.entryCoins) {
        // The free restart stays unused: a table the player cannot afford is not restarted.
        message(TableExit::kNotEnoughCoins);
        return;
    }
    // Written only after both checks have passed, and before the reload.
    zb::Prefs::shared().setInt(kRestarted, 0);
    TableExit::ReloadTable(engine(), GameManager::TableStart::FreeRestart);
}

void GameMenu::Rematch() {
    TableExit::PaidReload(
        engine(), alive_.watch(), charging_, [this](const std::string& why) { message(why); }, rematchScene);
}

void GameMenu::ExitGame() {
    TableExit::StopTable();
    // A FinishEve in the scene takes over the exit with its wipe; otherwise the menu scene is
    // loaded directly.
    if (zb::Object* finish = engine().find("FinishEvent"))
        if (auto* eve = finish->getComponent<FinishEve>()) {
            eve->ScreenWipeOut();
            return;
        }
    engine().loadScene(GameManager::Instance().menuScene);
}
