// Until the finish screen is built this screen stands in for it: the result and the way back to the lobby.
#include "app/scenes/finish_scene.h"

#include "app/scenes/screen_kit.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"

void buildFinishScene(zb::Engine& engine) {
    auto screen =
        zb::app::makeScreen(engine, "Finish", GameManager::Instance().iWon ? "YOU WIN" : "YOU LOSE");
    zb::Button& back = zb::app::screenButton(screen, "Lobby", "LOBBY", -60);
    back.onClick().addListener([&engine] { engine.loadScene("2.Menu1"); });
}
