// Until the main menu is built this screen stands in for it: the signed-in player's name and balances and
// the way to the solo table, so the chain from launch to a table is whole.
#include "app/scenes/menu_scene.h"

#include "app/scenes/screen_kit.h"
#include "game/game_manager.h"
#include "menus/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_text.h"

#include <string>

void buildMenuScene(zb::Engine& engine) {
    // A solo prize still owed is paid when either menu starts.
    GameManager::Instance().SettleCoinDepts();
    auto screen = zb::app::makeScreen(engine, "MainMenu", "ZEMBRO");
    auto& g = GameManager::Instance();
    zb::app::screenLine(screen, "PlayerName", g.MyUserName, 150, 40);
    zb::app::screenLine(screen, "Coins", "Coins: " + std::to_string(g.MyCoins), 70, 32);
    zb::app::screenLine(screen, "Cash", "Cash: " + std::to_string(g.MyCashs), 20, 32);
    SceneLoader& loader = zb::app::addSceneLoader(screen);
    zb::Button& solo = zb::app::screenButton(screen, "PlaySolo", "PLAY SOLO", -110);
    solo.onClick().addListener([&loader] { loader.LoadScene(3); });
}
