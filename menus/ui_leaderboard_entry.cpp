/*
 * Fills pooled rows from a leaderboard. fillLeaderboardRows gives back the old rows, borrows one
 * per entry and lets SetLeaderboardEntry write its texts and badge. The caller owns the rows
 * vector and must pass the same one each time, since it is the record of what is on loan from the
 * pool.
 */
#include "menus/ui_leaderboard_entry.h"

#include "online/fab_manager.h"
#include "online/user_data_text.h"
#include "online/user_profile.h"
#include "platform/core/clone_map.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"

// Positions count from 0, so position 0 gives "1. " and the name.
std::string UILeaderBoardEntry::placeText(std::int32_t position, const std::string& displayName) {
    return zb::userdata::intText(position + 1) + ". " + displayName;
}

void UILeaderBoardEntry::SetLeaderboardEntry(const zb::playfab::PlayerLeaderboardEntry& entry) {
    const zb::PictureHandle* badges[] = {&FisrtBadge, &SecondBadge, &ThirdBadge};
    if (Badge) {
        // The range test guards the index into badges, which has three pictures; other places hide
        // the badge, since a reused row may still show one.
        bool placed = entry.Position >= 0 && entry.Position <= 2;
        if (placed)
            Badge->setPicture(*badges[entry.Position]);
        Badge->object().setActive(placed);
    }
    if (leaderboardNameText)
        leaderboardNameText->setText(placeText(entry.Position, entry.DisplayName));
    std::int32_t score = entry.StatValue;
    // The player's own row shows the profile's value, which may be newer than the board's.
    if (!FabManager::playfabID.empty() && entry.PlayFabId == FabManager::playfabID && UserProfile::Instance)
        score = UserProfile::Instance->highscore;
    if (leaderboardScoreText)
        leaderboardScoreText->setText(zb::userdata::intText(score));
}

// A cloned row must point at its own texts and badge, or filling it would write into the row it
// was copied from.
void UILeaderBoardEntry::onCloned(const zb::CloneMap& map) {
    leaderboardNameText = map.remap(leaderboardNameText);
    leaderboardScoreText = map.remap(leaderboardScoreText);
    Badge = map.remap(Badge);
}

void fillLeaderboardRows(PoolUILeaderboardEntry& pool, std::vector<UILeaderBoardEntry*>& rows,
                         const std::vector<zb::playfab::PlayerLeaderboardEntry>& board) {
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        pool.ReturnToObjectPool(**it);
    rows.clear();
    for (const auto& entry : board) {
        // A null row means the pool has no more to give, so rows can end up shorter than board;
        // row i still belongs to board entry i.
        UILeaderBoardEntry* row = pool.GetFromObjectPool();
        if (!row)
            break;
        row->SetLeaderboardEntry(entry);
        rows.push_back(row);
        // Reused rows keep their old place among the children, so each is moved to the last index,
        // childCount - 1, as it is filled.
        zb::Object* parent = row->object().parent();
        row->object().setSiblingIndex(parent ? parent->childCount() - 1 : 0);
    }
}
