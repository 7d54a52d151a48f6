#include "app/scene_list.h"

#include "app/art/gallery.h"
#include "app/scenes/cards_demo.h"
#include "app/scenes/table_scene.h"
#include "platform/core/engine.h"

namespace zb::app {

void registerScenes(Engine& engine) {
    engine.registerScene("3.Solo", buildSoloScene);
    engine.registerScene("4.Online", buildOnlineScene);
    engine.registerScene(kCardsDemoScene, buildCardsDemoScene);
    engine.registerScene(kGalleryScene, [](Engine& e) { art::buildGallery(e); });
}

} // namespace zb::app
