#include "app/scenes/account_start_scene.h"

#include "app/scenes/screen_kit.h"
#include "app/scenes/sign_in_stand_in.h"
#include "app/scenes/start_dialogs.h"
#include "online/fab_manager.h"
#include "online/internet_controller.h"
#include "online/playfab_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

void buildAccountStartScene(zb::Engine& engine) {
    auto screen = zb::app::makeScreen(engine, "Startup", "ZEMBRO");
    auto waiting = zb::app::waitingIndicator(screen);
    auto& backend = engine.createObject("Backend");
    backend.addComponent<InternetController>();
    backend.addComponent<FabManager>();
    backend.addComponent<PlayFabManager>();
    auto& signIn = engine.createObject("SignIn").addComponent<SignInStandIn>();
    signIn.menuScene = "2.Menu1";
    signIn.startAtOnce = true;
    signIn.statusText = waiting.status;
}
