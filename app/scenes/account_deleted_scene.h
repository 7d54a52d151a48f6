#pragma once
// "AccountDeleted": the notice for an account that has no player data.
namespace zb {
class Engine;
}

void buildAccountDeletedScene(zb::Engine& engine);
