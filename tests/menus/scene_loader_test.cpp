// The stepped scene load: the bar's 25 steps, the release, the pop-up, slow and quick scenes, double loads.
#include "menus/scene_loader.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/slider.h"
#include "tests/platform/ui/ui_harness.h"

#include <gtest/gtest.h>

namespace {

using zb::test::UiHarness;

// Scene "Start" (index 0) holds a loader, "Target" (index 1) is what it loads.
struct LoaderRig : UiHarness {
    // Set again each time the "Start" scene is built, so after a reload it points to the new
    // loader. A test that needs the old address must copy it first.
    SceneLoader* loader = nullptr;
    zb::Object* popupTemplate = nullptr;
    bool withPopup = false;
    // Every value the progress callback received, in order, so its size is the number of bar steps
    // taken.
    std::vector<float> progress;
    int completed = 0;
    int targetBuilds = 0;

    explicit LoaderRig(bool popup = false) : withPopup(popup) {
        // Both builders capture this rig by pointer and run whenever their scene is loaded, so the
        // rig must stay where it was constructed. They are registered before the first loadScene,
        // which needs "Start" to be known.
        engine.registerScene("Start", [this](zb::Engine& e) {
            auto& root = zb::ui::canvas(e, "Root");
            root.addComponent<zb::PopupManager>();
            loader = &e.createObject("SceneLoader").addComponent<SceneLoader>();
            if (withPopup) {
                auto& window = zb::ui::progressPopup(root, "loading", "Loading...");
                window.object().setTemplate(true);
                popupTemplate = &window.object();
                // Without this assignment the loader has no pop-up to show and begins loading
                // inside the LoadScene call.
                loader->LoadGroupTemplate = popupTemplate;
            }
        });
        engine.registerScene("Target", [this](zb::Engine& e) {
            ++targetBuilds;
            e.createObject("TargetContent");
        });
        engine.loadScene("Start");
        step();
    }
    // Repeated calls share the same counters, so a second load that really ran would show up as
    // extra progress entries or a second completion.
    void load() {
        loader->LoadScene(
            1, [this](float p) { progress.push_back(p); }, [this] { ++completed; });
    }
    // Frames until the target scene is up (or `limit` frames passed).
    int runUntilLoaded(int limit = 2000) {
        int frames = 0;
        // The limit keeps a scene that is never released from hanging the test. Reaching it is not
        // reported, so callers check the active scene name afterwards.
        while (engine.activeSceneName() != "Target" && frames < limit) {
            step();
            ++frames;
        }
        return frames;
    }
    zb::PopupWindow* shownPopup() const {
        for (auto* w : engine.findComponents<zb::PopupWindow>())
            if (w->isShowing())
                return w;
        return nullptr;
    }
};

TEST(SceneLoader, AQuickSceneStillRunsItsStepsAndIsReleasedWhenTheBarIsFull) {
    LoaderRig rig;
    rig.load();
    rig.runUntilLoaded();
    ASSERT_EQ(rig.engine.activeSceneName(), "Target");
    EXPECT_EQ(rig.targetBuilds, 1);
    EXPECT_EQ(rig.completed, 1);
    // The engine is done after three frames; the bar still moves in its 25 steps of 0.04.
    ASSERT_EQ(rig.progress.size(), std::size_t(SceneLoader::kSteps));
    for (std::size_t i = 0; i < rig.progress.size(); ++i)
        EXPECT_NEAR(rig.progress[i], 0.04f * float(i + 1), 1e-4f) << "step " << i;
    EXPECT_GE(rig.progress.back(), SceneLoader::kBarFull);
}

TEST(SceneLoader, TheStepsShortenWhileTheEngineIsAhead) {
    LoaderRig rig;
    rig.load();
    // Read after load(), which has already taken the first bar step, so 24 more frames, or 0.4 s,
    // can cover the rest. The lower bound of about 0.397 s still admits that, and the upper one is
    // about 0.517 s.
    double started = rig.engine.time().realTime;
    rig.runUntilLoaded();
    double took = rig.engine.time().realTime - started;
    // 25 steps at the first estimate would take 0.25 s; the estimate falls by a tenth a step toward 0.2 s,
    // and every step takes at least one frame of 1/60 s.
    EXPECT_LT(took, 25 * (1.0 / 60) + 0.1);
    EXPECT_GT(took, 25 * (1.0 / 60) - 0.02);
}

TEST(SceneLoader, ABarFullBeforeTheEngineHasLoadedWaitsAndStillReleasesTheScene) {
    LoaderRig rig;
    // The bar needs about 25 frames, so it stands full for most of the load. Each further step
    // reports 1.0 again, which is why the callback count passes kSteps.
    rig.engine.setAsyncLoadStep(0.005f); // 180 frames to 0.9: far behind the bar
    rig.load();
    int frames = rig.runUntilLoaded();
    ASSERT_EQ(rig.engine.activeSceneName(), "Target")
        << "the scene is released after " << frames << " frames";
    EXPECT_EQ(rig.completed, 1);
    EXPECT_GT(rig.progress.size(), std::size_t(SceneLoader::kSteps)) << "the bar waits full, step by step";
    EXPECT_FLOAT_EQ(rig.progress.back(), 1.0f);
}

TEST(SceneLoader, WithoutAPopUpTemplateTheLoadStartsAtOnceAndOnlyTheCallbackReports) {
    LoaderRig rig;
    rig.load();
    EXPECT_EQ(rig.loader->LoadGroup, nullptr);
    EXPECT_EQ(rig.loader->simpleSlider, nullptr);
    EXPECT_EQ(rig.shownPopup(), nullptr);
    rig.step();
    ASSERT_EQ(rig.progress.size(), 2u) << "one step at the call, one in the first frame";
    rig.runUntilLoaded();
    EXPECT_EQ(rig.completed, 1);
}

TEST(SceneLoader, ThePopUpFadesInFirstShowsTheBarAndClosesAtTheRelease) {
    LoaderRig rig(true);
    rig.load();
    zb::PopupWindow* shown = rig.shownPopup();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(rig.loader->simpleSlider, nullptr);
    EXPECT_TRUE(rig.progress.empty()) << "the load waits for the fade-in";
    // Ten frames are about 0.17 s, still inside the fade. The next fifteen bring the total to
    // about 0.42 s, past its end, so the first steps must have been reported.
    rig.step(10);
    EXPECT_TRUE(rig.progress.empty());
    rig.step(15); // the 0.3 s fade is over
    ASSERT_FALSE(rig.progress.empty());
    EXPECT_FLOAT_EQ(rig.loader->simpleSlider->value(), rig.progress.back());
    while (rig.completed == 0)
        rig.step();
    rig.step(20); // the fade-out
    EXPECT_EQ(rig.shownPopup(), nullptr) << "closed at the release";
    rig.runUntilLoaded();
    EXPECT_EQ(rig.engine.activeSceneName(), "Target");
}

// The repeats come by index and by name while the first load is under way. The five frames after
// the switch give a queued second load time to appear in the counters.
TEST(SceneLoader, ASecondLoadWhileOneRunsIsIgnored) {
    LoaderRig rig;
    rig.load();
    rig.step(2);
    rig.load(); // a double click
    rig.loader->LoadScene("Target");
    rig.runUntilLoaded();
    rig.step(5);
    EXPECT_EQ(rig.targetBuilds, 1);
    EXPECT_EQ(rig.completed, 1);
    EXPECT_EQ(rig.progress.size(), std::size_t(SceneLoader::kSteps));
}

// An unknown name, an index past the last scene and a negative index each log one error. Forty
// frames are more than the 25 steps of a quick load, so one started by mistake would have left
// "Start" by then.
TEST(SceneLoader, NamesAndIndicesThatAreNotScenesLoadNothing) {
    LoaderRig rig;
    rig.loader->LoadScene("Nowhere");
    rig.loader->LoadScene(7);
    rig.loader->LoadScene(-1);
    EXPECT_FALSE(rig.loader->isLoading());
    rig.step(40);
    EXPECT_EQ(rig.engine.activeSceneName(), "Start");
    EXPECT_EQ(rig.errors.size(), 3u);
}

TEST(SceneLoader, LoadsByNameAndReloadsTheCurrentScene) {
    LoaderRig rig;
    EXPECT_EQ(SceneLoader::GetCurrentSceneName(), "Start");
    rig.loader->LoadScene("Target");
    rig.runUntilLoaded();
    EXPECT_EQ(SceneLoader::GetCurrentSceneName(), "Target");

    LoaderRig again;
    SceneLoader* first = again.loader;
    again.loader->ReLoadCurrentScene();
    // The scene name is the same before and after a reload, so the change of Instance is the
    // signal. The old address is only compared, since its loader may be gone. A null Instance also
    // ends the loop, hence the last check.
    for (int i = 0; i < 60 && SceneLoader::Instance == first; ++i)
        again.step();
    EXPECT_EQ(SceneLoader::GetCurrentSceneName(), "Start");
    EXPECT_NE(SceneLoader::Instance, nullptr) << "the new scene's loader registered itself";
}

// The late loader takes its whole object with it, not just the component, so the reference `extra`
// must not be used after the step.
TEST(SceneLoader, TheFirstLoaderStaysAndALaterOneRemovesItself) {
    LoaderRig rig;
    auto& extra = rig.engine.createObject("SecondLoader");
    extra.addComponent<SceneLoader>();
    rig.step();
    EXPECT_EQ(SceneLoader::Instance, rig.loader);
    EXPECT_EQ(rig.engine.find("SecondLoader"), nullptr);
}

} // namespace
