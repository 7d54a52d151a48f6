// Until the lobby is built this screen stands in for it: the player and the way to the solo table.
#include "app/scenes/lobby_scene.h"

#include "app/scenes/screen_kit.h"
#include "game/game_manager.h"
#include "menus/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"

void buildLobbyScene(zb::Engine& engine) {
    // A solo prize still owed is paid when either menu starts.
    GameManager::Instance().SettleCoinDepts();
    auto screen = zb::app::makeScreen(engine, "Lobby", "LOBBY");
    zb::app::screenLine(screen, "PlayerName", GameManager::Instance().MyUserName, 120, 40);
    SceneLoader& loader = zb::app::addSceneLoader(screen);
    zb::Button& solo = zb::app::screenButton(screen, "PlaySolo", "PLAY SOLO", -60);
    solo.onClick().addListener([&loader] { loader.LoadScene("3.Solo"); });
}
