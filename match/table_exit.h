#pragma once
// Leaving or restarting a table from its menus: what has to stop first, the fee of a paid restart, and
// the scene change. Shared by the three in-match menus.
#include "game/game_manager.h"
#include "match/alive_token.h"

#include <functional>
#include <string>

namespace zb {
class Engine;
}

namespace TableExit {

inline constexpr const char* kNotEnoughCoins = "Not Enough Coins.";
inline constexpr const char* kFeeRefused = "The entry fee could not be charged. Try again.";
inline constexpr const char* kOutOfRestarts = "Reach out of restart.";

// The match controller stops the shot, clocks and routines; the table is left or reloaded after it.
void StopTable();
// Loads `scene` (the current one when empty) as a restart of the kind given.
void ReloadTable(zb::Engine& engine, GameManager::TableStart how, const std::string& scene = {});
// Charges the entry fee through the back-end's coin update tagged with the table's phase and runs
// `charged` once the back-end has kept the new balance, or `refused` with the message for the player
// (also when there is no back-end). Nothing runs when `watch` has gone meanwhile.
void ChargeEntryFee(AliveToken::Watch watch, std::function<void()> charged,
                    std::function<void(const std::string&)> refused);
// A paid restart (the menu's restart once the free one is used, a rematch): too few coins give
// "Not Enough Coins."; otherwise the fee is charged and `scene` (the current one when empty) loads once the
// back-end kept it. `charging` is set while the fee is on its way (a second press then does nothing).
void PaidReload(zb::Engine& engine, AliveToken::Watch watch, bool& charging,
                std::function<void(const std::string&)> message, const std::string& scene = {});
// Escape on a table: true when it opens or closes the menu (an open confirmation is closed instead).
bool BackKeyTogglesMenu(zb::Engine& engine);
// A message over the table through the match controller, hidden again after a while.
void ShowMessage(const std::string& text);

} // namespace TableExit
