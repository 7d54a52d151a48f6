#pragma once
// "GameScene": the rematch's versus screen, which leads into the two-player table.
namespace zb {
class Engine;
}

void buildGameScene(zb::Engine& engine);
