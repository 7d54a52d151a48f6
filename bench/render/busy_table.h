#pragma once
// A busy table for timing: cloth, 16 balls with shadows, 25 cards, five aim guides, 20 labels and a few
// interface panels, like the two-player table in the middle of a match.
#include "platform/core/engine.h"
#include "platform/render/ball_renderer.h"

#include <vector>

namespace zb::bench {

struct BusyTable {
    std::vector<Object*> balls;
    std::vector<Object*> cards;
};

BusyTable buildBusyTable(Engine& engine);
// Turns every ball a little, as rolling balls do each frame.
void rollBalls(BusyTable& table, int frame);

} // namespace zb::bench
