#pragma once
// The lobby scene "2.Menu1": the profile header, the four tables, the leaderboard, the cue store and
// shop mounts, the account pop-up and the matching screen.
#include <functional>

namespace zb {
class Engine;
class Object;
} // namespace zb

namespace zb::app {

void buildLobbyScene(Engine& engine);

// Fills the lobby's cue store and shop panels (the store's own content); each gets its "Content" object.
using LobbyStoreBuilder = std::function<void(Object& cueStoreContent, Object& shopContent)>;
void setLobbyStoreBuilder(LobbyStoreBuilder builder);

} // namespace zb::app
