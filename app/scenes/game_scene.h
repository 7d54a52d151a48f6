#pragma once
// "GameScene": the table scene started from the finish screen.
namespace zb {
class Engine;
}

void buildGameScene(zb::Engine& engine);
