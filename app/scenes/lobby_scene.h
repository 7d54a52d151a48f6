#pragma once
// "2.Menu1": the lobby with the player profile (the account flow's menu).
namespace zb {
class Engine;
}

void buildLobbyScene(zb::Engine& engine);
