#pragma once
// The e-mail account start-up: connectivity, then the e-mail sign-in, the player data, then "2.Menu".
namespace zb {
class Engine;
}

void buildEmailStartScene(zb::Engine& engine);
