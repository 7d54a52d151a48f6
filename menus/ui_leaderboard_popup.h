#pragma once
// The leaderboard pop-up: the highscore board in rows borrowed from its own pool (badges for the first
// three) and the player's own rank. Each time it is shown it shows the board it has and reads it again;
// it follows the player profile where the scene has one, else the back-end's leaderboard answers.
#include "platform/core/component.h"
#include "platform/net/playfab_types.h"

#include <vector>

namespace zb {
class UiText;
} // namespace zb

class PoolUILeaderboardEntry;
class UILeaderBoardEntry;

class UILeaderBoardPopup : public zb::Component {
public:
    PoolUILeaderboardEntry* pool = nullptr;
    zb::UiText* rankText = nullptr;  // "Your rank #3" (or a word on how to get one)
    zb::UiText* emptyText = nullptr; // shown while the board has no rows

    void ShowBoard(const std::vector<zb::playfab::PlayerLeaderboardEntry>& board);
    const std::vector<UILeaderBoardEntry*>& rows() const { return rows_; }

    // "Your rank #N", or the way to a first rank while the player has none.
    static std::string rankLine(std::int32_t rank);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<UILeaderBoardEntry*> rows_;
    zb::Connection boardUpdated_; // of the profile when there is one, else of the back-end
};
