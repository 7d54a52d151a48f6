/*
 * Keeps the board and the player's rank current while the pop-up is enabled. onEnable connects to
 * one source, the profile or else FabManager, shows what is at hand and then asks for fresh data;
 * each answer comes back through ShowBoard, which refills the borrowed rows and works out the rank
 * line.
 */
#include "menus/ui_leaderboard_popup.h"

#include "game/game_manager.h"
#include "menus/ui_leaderboard_entry.h"
#include "online/fab_manager.h"
#include "online/user_data_text.h"
#include "online/user_profile.h"
#include "platform/ui/ui_text.h"

namespace {
using Board = std::vector<zb::playfab::PlayerLeaderboardEntry>;
constexpr const char* kStatistic = "Highscore";
} // namespace

std::string UILeaderBoardPopup::rankLine(std::int32_t rank) {
    // Zero or less stands for no rank yet, as ranks count from 1.
    if (rank <= 0)
        return "Win a match to get your rank";
    return "Your rank #" + zb::userdata::intText(rank);
}

void UILeaderBoardPopup::onEnable() {
    if (auto* profile = UserProfile::Instance) {
        // The slot is connected before the requests below, so that even an immediate answer is
        // shown.
        boardUpdated_ =
            profile->OnLeaderboardHighscoreUpdated.connect([this](const Board& b) { ShowBoard(b); });
        ShowBoard(profile->leaderboardHighscore);
        profile->GetLeaderboardHighscore();
        profile->GetMyRank();
        return;
    }
    // This signal carries the answers for any statistic, so boards other than the highscore one
    // are filtered out.
    boardUpdated_ =
        FabManager::OnLeaderboardRetrieved.connect([this](const std::string& statistic, const Board& b) {
            if (statistic == kStatistic)
                ShowBoard(b);
        });
    // No stored board exists on this path; an empty one returns the old rows to the pool and shows
    // the empty text until the answer arrives.
    ShowBoard({});
    if (FabManager::Instance) {
        FabManager::Instance->GetLeaderboard(kStatistic);
        FabManager::Instance->GetLeaderBoardRank(kStatistic);
    }
}

void UILeaderBoardPopup::onDisable() {
    boardUpdated_.disconnect();
}

void UILeaderBoardPopup::ShowBoard(const Board& board) {
    if (pool)
        fillLeaderboardRows(*pool, rows_, board);
    if (emptyText)
        emptyText->object().setActive(rows_.empty());
    // The board holds the newest place of a player on it; the rank read covers one further down.
    std::int32_t rank = GameManager::Instance().MyRank;
    // The player's own entry overrides the stored rank: position 2 gives "Your rank #3". The test
    // for an empty identifier stops a player who is not signed in from matching an entry without
    // one.
    for (const auto& entry : board)
        if (!FabManager::playfabID.empty() && entry.PlayFabId == FabManager::playfabID)
            rank = entry.Position + 1;
    if (rankText)
        rankText->setText(rankLine(rank));
}
