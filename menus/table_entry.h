#pragma once
// The tables a player can choose, and writing the chosen one into the game record.
#include <cstdint>

struct TableValues {
    std::int32_t entryCoins = 0;
    std::int32_t jokerPayoutCoins = 0;
    std::int32_t tableNumber = 0;
    std::int32_t cardBackNumber = 0;
    bool isSuper = false;
    bool solo = true;
};

namespace tables {

// The lobby's four tables.
inline constexpr TableValues kLobbySoloSuper{100, 10, 0, 0, true, true};
inline constexpr TableValues kLobbySoloNatural{200, 20, 1, 1, false, true};
inline constexpr TableValues kLobbyOnlineSuper{1000, 100, 0, 0, true, false};
inline constexpr TableValues kLobbyOnlineNatural{1200, 120, 1, 1, false, false};
// The main menu's three tables.
inline constexpr TableValues kMenuSoloSuper{1000, 100, 0, 0, true, true};
inline constexpr TableValues kMenuSoloNatural{3000, 300, 1, 1, false, true};
inline constexpr TableValues kMenuOnlineSuper{1000, 100, 0, 0, true, false};

// Writes the table's values into the game record; the running prize starts at the entry fee.
void write(const TableValues& table);
// Does the player hold the table's entry fee?
bool affordable(const TableValues& table);

} // namespace tables
