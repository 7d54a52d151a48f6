// The menus' no-connection dialogs, which the real game shows only on a device without a network: drawn
// at 1280x720 on the real menu scenes with the connection check answering "offline", each opened by a
// table button over its menu and written as a picture for a look.
#include "app/art/art_resources.h"
#include "app/scenes/lobby_scene.h"
#include "app/scenes/main_menu_scene.h"
#include "app/scenes/store_content.h"
#include "game/game_manager.h"
#include "menus/main_menu.h"
#include "menus/main_menu_info.h"
#include "menus/ui_lobby.h"
#include "online/internet_controller.h"
#include "online/profile_data.h"
#include "online/user_profile.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/render/render_system.h"
#include "platform/ui/popup_manager.h"

#include <gtest/gtest.h>

namespace {

void run(zb::Engine& e, float seconds) {
    for (float t = 0; t < seconds; t += 0.05f)
        e.frame(0.05f);
}

TEST(MenuPictures, WithoutAConnectionATableButtonOpensTheNoInternetDialog) {
    zb::log::setQuiet(true);
    zb::art::registerArt({false, {}});
    zb::app::installStoreContent();
    InternetController::reachableForTests = false;
    struct Case {
        const char* scene;
        void (*build)(zb::Engine&);
    } cases[] = {{"2.Menu", zb::app::buildMainMenuScene}, {"2.Menu1", zb::app::buildLobbyScene}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        zb::Prefs::useFile("");
        GameManager::ResetInstance();
        GameManager::Instance().MyUserName = "Shark";
        GameManager::Instance().MyCoins = 5000;
        zb::Engine engine;
        zb::RenderOptions options;
        options.backend = zb::RenderBackend::Offscreen;
        zb::RenderSystem render(options);
        engine.addSystem(render);
        engine.registerScene(c.scene, c.build);
        engine.loadScene(c.scene);
        run(engine, 5); // past the wipe
        bool shown = false;
        if (auto* menu = MainMenu::Instance) {
            menu->LoadSoloSuper();
            run(engine, 1);
            shown = MainMenuInfo::Instance && MainMenuInfo::Instance->Internet_Dialog->activeSelf();
        } else if (auto* lobby = UILobby::Instance) {
            ProfileData profile;
            profile.playerName = "Shark";
            profile.level = 3;
            profile.coins = 5000;
            profile.cash = 20;
            // No back-end here: the profile the lobby would be sent.
            if (auto* player = UserProfile::Instance)
                player->OnProfileDataUpdated.invoke(profile);
            lobby->LoadSoloSuper();
            run(engine, 1);
            shown = zb::PopupManager::Instance && zb::PopupManager::Instance->isShowing("nointernet");
        }
        EXPECT_TRUE(shown);
        EXPECT_EQ(GameManager::Instance().entryCoins, 0) << "nothing is written without a connection";
        std::string path = std::string(::testing::TempDir()) + c.scene + "-no-internet.png";
        EXPECT_TRUE(render.saveScreenshot(engine, path)) << path;
        std::printf("picture: %s\n", path.c_str());
        engine.removeSystem(render);
    }
    InternetController::reachableForTests.reset();
    zb::art::unregisterArt();
}

} // namespace
