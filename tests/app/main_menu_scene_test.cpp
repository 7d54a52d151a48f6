// The main menu's preparation: the pictures it decodes ahead are exactly those the menu's build loads, so
// the start-up's wait before the menu leaves its build nothing to decode (and decodes nothing it never
// shows).
#include "app/scenes/main_menu_scene.h"
#include "app/scenes/store_content.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/render/resources.h"

#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <string>

namespace {

TEST(MainMenuScene, ItsPreparationDecodesThePicturesItsBuildLoads) {
    zb::log::setQuiet(true);
    zb::Resources::reset();
    std::mutex mutex;
    std::set<std::string> loaded;
    // Every path reaches this provider: it notes the path and gives a small picture.
    zb::Resources::registerProvider("", [&](std::string_view path) -> std::optional<zb::Picture> {
        std::lock_guard lock(mutex);
        loaded.insert(std::string(path));
        return zb::Picture(4, 4);
    });
    zb::app::installStoreContent();
    zb::Prefs::useFile("");
    GameManager::ResetInstance();
    {
        zb::Engine engine;
        engine.registerScene("2.Menu", zb::app::buildMainMenuScene);
        engine.loadScene("2.Menu");
        engine.frame(0.016f); // built at the end of this frame
        ASSERT_EQ(engine.activeSceneName(), "2.Menu");
        engine.shutdown();
    }
    auto listed = zb::app::mainMenuPictures();
    std::set<std::string> prepared(listed.begin(), listed.end());
    EXPECT_EQ(prepared.size(), listed.size()) << "no picture is listed twice";
    for (const auto& path : loaded)
        EXPECT_TRUE(prepared.count(path)) << path << " is loaded by the build but not prepared";
    for (const auto& path : prepared)
        EXPECT_TRUE(loaded.count(path)) << path << " is prepared but the build never loads it";
    zb::Resources::reset();
    zb::log::setQuiet(false);
}

} // namespace
