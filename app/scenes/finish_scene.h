#pragma once
// "5.Finish": the two-player finish screen.
namespace zb {
class Engine;
}

void buildFinishScene(zb::Engine& engine);
