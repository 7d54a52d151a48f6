// Until the finish screen's table scene is built this screen stands in for it: the way back to the lobby.
#include "app/scenes/game_scene.h"

#include "app/scenes/screen_kit.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"

void buildGameScene(zb::Engine& engine) {
    auto screen = zb::app::makeScreen(engine, "GameScene", "ZEMBRO");
    zb::Button& back = zb::app::screenButton(screen, "Lobby", "LOBBY", -60);
    back.onClick().addListener([&engine] { engine.loadScene("2.Menu1"); });
}
