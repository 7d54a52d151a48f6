#pragma once
// The highscore board as the menus draw it: the row template (stripe, badge, place and name, score), the
// stack that lays the rows out, and the leaderboard pop-up window ("leaderboard").
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace zb {
class Object;
}
class PoolUILeaderboardEntry;

namespace zb::app {

inline constexpr const char* kLeaderboardPopup = "leaderboard";

// A row pool filling `area` (a masked list rectangle), with its row template of `rowSize` under `templates`.
PoolUILeaderboardEntry& leaderboardRows(Object& area, Object& templates, Vec2 rowSize);

// Lays out its active children top down, one row pitch apart (the pool's rows in list order).
class RowStack : public Component {
public:
    Vec2 rowSize{400, 44};
    float pitch = 48;

protected:
    void lateUpdate() override;
};

// Builds the window under the pop-up layer; it starts hidden and reads the board each time it opens.
void buildLeaderboardPopup(Object& popupLayer);

} // namespace zb::app
