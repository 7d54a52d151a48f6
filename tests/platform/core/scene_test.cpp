#include "platform/core/engine.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace zb;

namespace {
struct Marker : Component {
    static inline int awakes = 0;
    void awake() override { ++awakes; }
};
} // namespace

TEST(SceneTest, LoadsByNameAndIndexKeepingObjectsMarkedToStay) {
    Engine engine;
    engine.registerScene("2.Menu", [](Engine& e) { e.createObject("MenuRoot").addComponent<Marker>(); });
    engine.registerScene("3.Solo", [](Engine& e) {
        auto& root = e.createObject("Table");
        e.createObject("Ball", &root);
    });
    auto& keeper = engine.createObject("GameManager");
    engine.dontDestroyOnLoad(keeper);
    Marker::awakes = 0;
    EXPECT_TRUE(engine.loadScene("2.Menu"));
    engine.frame(0.016f);
    EXPECT_EQ(engine.activeSceneName(), "2.Menu");
    EXPECT_EQ(Marker::awakes, 1) << "woken once the whole scene is built";
    EXPECT_NE(engine.find("MenuRoot"), nullptr);
    EXPECT_TRUE(engine.loadScene(1));
    engine.frame(0.016f);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(engine.find("MenuRoot"), nullptr);
    EXPECT_NE(engine.find("Ball"), nullptr);
    EXPECT_NE(engine.find("GameManager"), nullptr);
    EXPECT_FALSE(engine.loadScene("Nowhere"));
}

TEST(SceneTest, AsyncLoadReportsProgressAndWaitsForRelease) {
    Engine engine;
    engine.registerScene("2.Menu", [](Engine& e) { e.createObject("Menu"); });
    engine.registerScene("3.Solo", [](Engine& e) { e.createObject("Table"); });
    engine.loadScene(0);
    engine.frame(0.016f);
    auto load = engine.loadSceneAsync("3.Solo");
    load->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        engine.frame(0.016f);
        progress.push_back(load->progress);
    }
    EXPECT_LE(progress.front(), 0.3f + 1e-5f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_NE(engine.find("Menu"), nullptr) << "the old scene stays until the release";
    load->allowSceneActivation = true;
    engine.frame(0.016f);
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(engine.activeSceneName(), "3.Solo");
    EXPECT_EQ(engine.find("Menu"), nullptr);
    EXPECT_TRUE(engine.loadSceneAsync("Nowhere")->failed);
}

namespace {
struct Starter : Component {
    bool started = false;
    void start() override { started = true; }
};
// Looks, at each drawing, whether every component it would draw has started.
struct DrawSpy : EngineSystem {
    int draws = 0, drawsOfUnstarted = 0;
    void render(Engine& e) override {
        ++draws;
        for (auto* s : e.findComponents<Starter>())
            if (!s->started)
                ++drawsOfUnstarted;
    }
};
} // namespace

TEST(SceneTest, NoSceneIsDrawnBeforeItsComponentsHaveStarted) {
    Engine engine;
    DrawSpy spy;
    engine.addSystem(spy);
    engine.registerScene("3.Solo", [](Engine& e) { e.createObject("Timer").addComponent<Starter>(); });
    engine.registerScene("2.Menu", [](Engine& e) { e.createObject("Menu").addComponent<Starter>(); });
    engine.frame(0.016f);
    EXPECT_EQ(spy.draws, 1);
    for (const char* scene : {"3.Solo", "2.Menu"}) {
        int before = spy.draws;
        engine.loadScene(scene);
        engine.frame(0.016f); // built at this frame's end: not drawn
        EXPECT_EQ(spy.draws, before) << scene;
        // Built but not shown yet: a loop that slows down while nothing is drawn must not wait for it.
        EXPECT_TRUE(engine.workUnderWay()) << scene;
        EXPECT_TRUE(engine.sceneBuiltLastFrame()) << scene;
        engine.frame(0.016f); // started, then drawn
        EXPECT_EQ(spy.draws, before + 1) << scene;
        EXPECT_FALSE(engine.workUnderWay()) << scene;
        EXPECT_FALSE(engine.sceneBuiltLastFrame()) << scene;
    }
    EXPECT_EQ(spy.drawsOfUnstarted, 0);
    engine.removeSystem(spy);
}

// A scene's preparation runs on a worker ahead of its load; the build waits for it, the scene's build can
// use what it made, and it is let go once the scene is built (or unused when another scene loads).
TEST(SceneTest, APreparationRunsAheadAndIsHeldUntilItsSceneIsBuilt) {
    Engine engine;
    auto made = std::make_shared<std::atomic<int>>(0);
    std::weak_ptr<const void> kept;
    bool builtWithItReady = false;
    engine.registerScene(
        "2.Menu",
        [&](Engine& e) {
            builtWithItReady = made->load() == 1 && !kept.expired();
            e.createObject("Menu");
        },
        [made, &kept] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20)); // slower than the frames below
            ++*made;
            auto work = std::make_shared<int>(7);
            kept = work;
            return std::shared_ptr<const void>(work);
        });
    engine.registerScene("3.Solo", [](Engine& e) { e.createObject("Table"); });
    EXPECT_FALSE(engine.prepareScene("3.Solo")) << "no preparation";
    EXPECT_FALSE(engine.prepareScene("Nowhere"));
    EXPECT_TRUE(engine.prepareScene("2.Menu"));
    EXPECT_TRUE(engine.prepareScene("2.Menu")) << "already under way: not started twice";
    EXPECT_TRUE(engine.isPreparing("2.Menu"));
    engine.loadScene("2.Menu");
    engine.frame(0.016f); // the build waits for the preparation still running
    EXPECT_TRUE(builtWithItReady);
    EXPECT_EQ(made->load(), 1);
    EXPECT_TRUE(kept.expired()) << "let go once the scene is built";
    EXPECT_FALSE(engine.isPreparing("2.Menu"));

    // Prepared, then another scene loads instead: the work is dropped unused.
    EXPECT_TRUE(engine.prepareScene("2.Menu"));
    engine.loadScene("3.Solo");
    engine.frame(0.016f);
    EXPECT_EQ(made->load(), 2);
    EXPECT_TRUE(kept.expired());
    EXPECT_FALSE(engine.isPreparing("2.Menu"));
    EXPECT_NE(engine.find("Table"), nullptr);
}
