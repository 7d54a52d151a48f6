#pragma once
// The device start-up: connectivity, the version document, the device sign-in, the player data, then
// "2.Menu".
namespace zb {
class Engine;
}

void buildDeviceStartScene(zb::Engine& engine);
