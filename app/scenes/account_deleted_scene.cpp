// The profile read found an account without its player data: say so and offer a fresh start.
#include "app/scenes/account_deleted_scene.h"

#include "app/scene_list.h"
#include "app/scenes/screen_kit.h"
#include "app/scenes/start_dialogs.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"

void buildAccountDeletedScene(zb::Engine& engine) {
    auto screen = zb::app::makeScreen(engine, "AccountDeleted", "ACCOUNT NOT FOUND");
    zb::app::screenLine(screen, "Notice", "This account has no player data any more.", 90, 32);
    zb::app::screenLine(screen, "Hint", "Sign in again to carry on.", 40, 26);
    zb::Button& again = zb::app::screenButton(screen, "SignInAgain", "SIGN IN AGAIN", -80);
    again.onClick().connectForever([&engine] { engine.loadScene(zb::app::configuredStartScene()); });
    zb::app::startBackKey(screen);
}
