// The scene list: every scene the game loads by name or build index is registered where it is expected.
#include "app/scene_list.h"
#include "platform/core/engine.h"
#include "platform/core/settings.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneList, EveryNamedSceneHasItsBuildIndex) {
    zb::Engine engine;
    zb::app::registerScenes(engine);
    struct Case {
        const char* name;
        int index;
    };
    // The main menu loads 3, 4 and 5 by build index; the others are loaded by name.
    const Case cases[] = {
        {"0.DeviceStart", 0},  {"1.EmailStart", 1},   {"2.Menu", 2},  {"3.Solo", 3},
        {"4.Online", 4},       {"5.Finish", 5},       {"2.Menu1", 6}, {"GameScene", 7},
        {"AccountDeleted", 8}, {"1.AccountStart", 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine.buildIndexOf(c.name), c.index) << c.name;
    EXPECT_EQ(engine.sceneCount(), int(zb::app::sceneList().size()));
}

TEST(SceneList, TheStartFlowSettingChoosesTheFirstScene) {
    struct Case {
        const char* flow;
        const char* scene; // empty: not a flow
    };
    const Case cases[] = {{"device", "0.DeviceStart"},
                          {"email", "1.EmailStart"},
                          {"account", "1.AccountStart"},
                          {"Device", ""},
                          {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(zb::app::startSceneOfFlow(c.flow), c.scene) << c.flow;

    auto& settings = zb::Settings::shared();
    settings.set("start_scene", "");
    settings.set("start_flow", "email");
    EXPECT_EQ(zb::app::configuredStartScene(), "1.EmailStart");
    settings.set("start_flow", "nonsense");
    EXPECT_EQ(zb::app::configuredStartScene(), "0.DeviceStart") << "an unknown flow falls back to the device";
    settings.set("start_scene", "3.Solo");
    EXPECT_EQ(zb::app::configuredStartScene(), "3.Solo") << "a scene named outright wins";
    settings.set("start_scene", "");
    settings.set("start_flow", "device");
}

} // namespace
