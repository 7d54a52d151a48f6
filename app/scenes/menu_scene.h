#pragma once
// "2.Menu": the main menu of the e-mail and device start-up flows.
namespace zb {
class Engine;
}

void buildMenuScene(zb::Engine& engine);
