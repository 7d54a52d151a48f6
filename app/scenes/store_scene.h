#pragma once
// "Store": the shop with its cue, coin and cash tabs, the player's avatar, the reward chest and the
// free-coin gift, on a player signed in with this device. `--scene Store` opens it.
namespace zb {
class Engine;
}

inline constexpr const char* kStoreScene = "Store";

void buildStoreScene(zb::Engine& engine);
