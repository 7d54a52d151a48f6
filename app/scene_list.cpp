/*
 * Holds the table of scenes, checks at compile time that its rows stand in build order, and hands
 * them to the engine with a wrapper that records the pictures a build loads. It also picks the
 * scene that opens first: a setting naming a scene wins, otherwise a flow word is mapped to a
 * start-up scene. Since scenes can be loaded by index, the row position, the index in the row and
 * the engine's own count must agree; the static check covers the first two, registerScenes the
 * third.
 */
#include "app/scene_list.h"

#include "app/art/art_resources.h"
#include "app/art/gallery.h"
#include "app/scenes/account_deleted_scene.h"
#include "app/scenes/account_start_scene.h"
#include "app/scenes/cards_demo.h"
#include "app/scenes/device_start_scene.h"
#include "app/scenes/email_start_scene.h"
#include "app/scenes/finish_scene.h"
#include "app/scenes/game_scene.h"
#include "app/scenes/lobby_scene.h"
#include "app/scenes/main_menu_scene.h"
#include "app/scenes/store_content.h"
#include "app/scenes/store_scene.h"
#include "app/scenes/table_scene.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"

#include <array>

namespace zb::app {
namespace {

void buildGallery(Engine& e) {
    art::buildGallery(e);
}

// The digit in a name is not the index: "2.Menu1" stands at 6 and "1.AccountStart" at 9. A row
// without a fourth value has a null preparation, which registerScenes replaces.
constexpr std::array kScenes{
    SceneListEntry{kDeviceStartScene, 0, buildDeviceStartScene},
    SceneListEntry{kEmailStartScene, 1, buildEmailStartScene},
    SceneListEntry{"2.Menu", 2, buildMainMenuScene, prepareMainMenuScene},
    SceneListEntry{"3.Solo", 3, buildSoloScene},
    SceneListEntry{"4.Online", 4, buildOnlineScene},
    SceneListEntry{"5.Finish", 5, buildFinishScene},
    SceneListEntry{"2.Menu1", 6, buildLobbyScene},
    SceneListEntry{"GameScene", 7, buildGameScene},
    SceneListEntry{"AccountDeleted", 8, buildAccountDeletedScene},
    SceneListEntry{kAccountStartScene, 9, buildAccountStartScene},
    SceneListEntry{kCardsDemoScene, 10, buildCardsDemoScene},
    SceneListEntry{kGalleryScene, 11, buildGallery},
    SceneListEntry{kStoreScene, 12, buildStoreScene},
};

// Row 0 must carry 0, row 1 must carry 1, and so on; a row inserted without renumbering those
// after it fails the assertion below.
constexpr bool inBuildOrder() {
    for (std::size_t i = 0; i < kScenes.size(); ++i)
        if (kScenes[i].buildIndex != int(i))
            return false;
    return true;
}
static_assert(inBuildOrder(), "a scene's build index is its place in the list");

} // namespace

std::span<const SceneListEntry> sceneList() {
    return kScenes;
}

void registerScenes(Engine& engine) {
    installStoreContent(); // the main menu's store canvas and the lobby's cue store and shop
    for (const auto& scene : kScenes) {
        // The count before registering is the index this scene gets. A mismatch is only logged,
        // and the scene is registered all the same.
        if (engine.sceneCount() != scene.buildIndex)
            log::error(std::string("Scene '") + scene.name + "' does not get its build index");
        // Every build notes the pictures it loads; a scene without a preparation of its own gets those of
        // its earlier builds decoded ahead.
        std::string name = scene.name;
        // The name is captured by copy because the preparation can run after this loop turn has
        // ended; the recorded pictures are looked up at that time, not here.
        ScenePreparation prepare = scene.prepare ? ScenePreparation(scene.prepare) : [name] {
            return art::loadKeptPictures(art::recordedPictures(name));
        };
        engine.registerScene(
            scene.name,
            [name, build = scene.build](Engine& e) {
                // A named local lives until the build returns; an unnamed temporary would be gone
                // before the build began.
                art::ScenePictures record(name);
                build(e);
            },
            std::move(prepare));
    }
}

std::string startSceneOfFlow(std::string_view flow) {
    if (flow == "device")
        return kDeviceStartScene;
    if (flow == "email")
        return kEmailStartScene;
    if (flow == "account")
        return kAccountStartScene;
    // Empty means unknown. The match is exact, so "Device" ends up here as well.
    return {};
}

} // namespace zb::app

namespace zb::app {

// A "start_scene" value is returned as it stands, without a look at the table. Otherwise "email"
// gives "1.EmailStart", while an unknown flow is logged and gives "0.DeviceStart".
std::string configuredStartScene() {
    std::string scene = Settings::shared().get("start_scene", "");
    if (!scene.empty())
        return scene;
    std::string flow = Settings::shared().get("start_flow", "device");
    std::string start = startSceneOfFlow(flow);
    if (start.empty()) {
        log::error("Unknown start_flow '" + flow + "'; the device start-up opens");
        start = kDeviceStartScene;
    }
    return start;
}

} // namespace zb::app
