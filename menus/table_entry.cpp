/*
 * Copies a table into the shared game record and compares its fee with the player's coins; write
 * checks no balance and leaves out solo, which callers must read themselves.
 */
#include "menus/table_entry.h"

#include "game/game_manager.h"

namespace tables {

void write(const TableValues& t) {
    auto& g = GameManager::Instance();
    g.entryCoins = t.entryCoins;
    g.commonCoins = t.entryCoins;
    g.jokerPayoutCoins = t.jokerPayoutCoins;
    g.tableNumber = t.tableNumber;
    g.cardBackNumber = t.cardBackNumber;
    g.isSuper = t.isSuper;
}

bool affordable(const TableValues& t) {
    return GameManager::Instance().MyCoins >= t.entryCoins;
}

} // namespace tables
