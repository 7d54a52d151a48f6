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
// A message over the table through the match controller, hidden again after a while.
void ShowMessage(const std::string& text);

} // namespace TableExit
