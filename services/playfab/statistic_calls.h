#pragma once
// Player statistics and leaderboards, and the title data.
#include "services/playfab/call_context.h"

namespace zb::services::calls {

CallResult getPlayerStatistics(CallContext& c);
CallResult updatePlayerStatistics(CallContext& c);
CallResult getLeaderboard(CallContext& c);
CallResult getLeaderboardAroundPlayer(CallContext& c);
CallResult getTitleData(CallContext& c);

} // namespace zb::services::calls
