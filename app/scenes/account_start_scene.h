#pragma once
// The account start-up: stored user name and password, else the stored device identity, else the sign-in
// screens, then "2.Menu1".
namespace zb {
class Engine;
}

void buildAccountStartScene(zb::Engine& engine);
