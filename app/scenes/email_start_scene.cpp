#include "app/scenes/email_start_scene.h"

#include "app/scenes/screen_kit.h"
#include "platform/core/engine.h"

void buildEmailStartScene(zb::Engine& engine) {
    auto screen = zb::app::makeScreen(engine, "Startup", "ZEMBRO");
    zb::app::screenLine(screen, "Status", "Starting...", 0, 32);
}
