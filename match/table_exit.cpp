/*
 * Holds the shared steps for stopping, paying for and reloading a table. PaidReload() checks the
 * balance, sets the caller's flag and calls ChargeEntryFee(), whose answer leads either to
 * ReloadTable() or to a message. ReloadTable() stops play before it prepares the start and loads
 * the scene.
 */
#include "match/table_exit.h"

#include "game/coin_updates.h"
#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/ui/popup_manager.h"

namespace TableExit {

void StopTable() {
    if (GameController* g = GameController::Instance)
        g->StopPlay(true);
}

void ReloadTable(zb::Engine& engine, GameManager::TableStart how, const std::string& scene) {
    StopTable();
    std::string name = scene.empty() ? engine.activeSceneName() : scene;
    GameManager::Instance().PrepareTableStart(how);
    if (!engine.loadScene(name))
        zb::log::error("There is no scene named " + name);
}

void ChargeEntryFee(AliveToken::Watch watch, std::function<void()> charged,
                    std::function<void(const std::string&)> refused) {
    GameManager& gm = GameManager::Instance();
    CoinUpdates* updates = GameManager::GetCoinUpdates();
    if (!updates) {
        zb::log::error("No back-end coin update: the entry fee cannot be charged");
        if (refused)
            refused(kFeeRefused);
        return;
    }
    gamstate tag = gm.Solo ? gamstate::start_solo : gamstate::start_online;
    updates->UpdateCoins(-gm.entryCoins, tag, [watch, charged, refused](bool kept) {
        // The owner may be destroyed while the back-end is still answering. The callbacks can hold
        // references into it, as PaidReload()'s do to the charging flag, so neither runs once the
        // watch has gone.
        if (AliveToken::gone(watch))
            return;
        if (kept) {
            if (charged)
                charged();
        } else if (refused) {
            refused(kFeeRefused);
        }
    });
}

void PaidReload(zb::Engine& engine, AliveToken::Watch watch, bool& charging,
                std::function<void(const std::string&)> message, const std::string& scene) {
    if (charging)
        return;
    GameManager& gm = GameManager::Instance();
    // An exact balance is enough: 500 coins pay a fee of 500, while 499 are refused before the
    // back-end is asked.
    if (gm.MyCoins < gm.entryCoins) {
        message(kNotEnoughCoins);
        return;
    }
    // Set before the call because ChargeEntryFee() can refuse at once, when there is no coin
    // update. Set afterwards, the flag would stay true and block later restarts.
    charging = true;
    ChargeEntryFee(
        watch,
        [&engine, &charging, scene] {
            charging = false;
            ReloadTable(engine, GameManager::TableStart::PaidRestart, scene);
        },
        [&charging, message](const std::string& why) {
            charging = false;
            message(why);
        });
}

bool BackKeyTogglesMenu(zb::Engine& engine) {
    auto* input = engine.system<zb::InputSystem>();
    if (!input || !input->backPressed())
        return false;
    if (auto* popups = zb::PopupManager::Instance; popups && popups->top()) {
        popups->closeAll();
        return false;
    }
    return true;
}

void ShowMessage(const std::string& text) {
    GameController* g = GameController::Instance;
    if (!g) {
        zb::log::info(text);
        return;
    }
    g->ShowExceptionMessages(text);
    // The older timer has to go first: a message shown 2 s after another could otherwise be hidden
    // by it after only 0.5 s.
    g->cancelInvoke("HideMessage");
    g->invoke("HideMessage", 2.5f, [g] { g->HideExceptionMessages(); });
}

} // namespace TableExit
