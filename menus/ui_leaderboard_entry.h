#pragma once
// One row of the highscore leaderboard: place and name, score, and a badge for the first three places.
#include "menus/object_pool.h"
#include "platform/core/component.h"
#include "platform/net/playfab_types.h"
#include "platform/render/picture.h"

#include <string>
#include <vector>

namespace zb {
class Image;
class UiText;
} // namespace zb

class UILeaderBoardEntry : public zb::Component {
public:
    zb::UiText* leaderboardNameText = nullptr;
    zb::UiText* leaderboardScoreText = nullptr;
    zb::Image* Badge = nullptr;
    zb::PictureHandle FisrtBadge, SecondBadge, ThirdBadge;

    void SetLeaderboardEntry(const zb::playfab::PlayerLeaderboardEntry& entry);

    // "{0}. {1}": the place counted from 1, then the display name.
    static std::string placeText(std::int32_t position, const std::string& displayName);
    void onCloned(const zb::CloneMap& map) override;
};

// The pool of leaderboard rows.
class PoolUILeaderboardEntry : public ObjectPool<UILeaderBoardEntry> {};

// Returns every row in `rows` to the pool (last first), then fills one row per entry in board order, each
// moved to the end of its parent's children so that the rows appear in list order.
void fillLeaderboardRows(PoolUILeaderboardEntry& pool, std::vector<UILeaderBoardEntry*>& rows,
                         const std::vector<zb::playfab::PlayerLeaderboardEntry>& board);
