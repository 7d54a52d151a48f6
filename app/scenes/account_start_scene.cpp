/*
 * Gives the scene list its builder function; buildAccountScene does the work.
 */
#include "app/scenes/account_start_scene.h"

#include "app/scenes/account_scene.h"

void buildAccountStartScene(zb::Engine& engine) {
    zb::app::buildAccountScene(engine);
}
