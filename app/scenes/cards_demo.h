#pragma once
// A scene that plays the card animations on their own, for watching them: a solo deal with strikes, red
// cards and the joker revoke, then a two-player deal with strikes and a red card for each side, in a loop.
namespace zb {
class Engine;
}

void buildCardsDemoScene(zb::Engine& engine);
