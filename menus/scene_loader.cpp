/*
 * Loads a scene behind a progress window. The LoadScene overloads end in the one that checks the
 * index and starts the load routine, which shows the window, loads with activation held back and
 * releases the scene when both the engine and the bar are done. The bar moves in fixed steps, and
 * the time between steps follows a running estimate of the load time.
 */
#include "menus/scene_loader.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/fader.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/slider.h"

#include <algorithm>

void SceneLoader::awake() {
    claimInstance();
}

void SceneLoader::onDestroy() {
    releaseInstance();
}

void SceneLoader::LoadScene(int scene, CompleteCallBack completeCallBack) {
    LoadScene(scene, {}, std::move(completeCallBack));
}

void SceneLoader::LoadScene(int scene, ProgressUpdate progresUpdate, CompleteCallBack completeCallBack) {
    // One load at a time: the routine works on shared members such as loadProgress and LoadGroup,
    // which a second one would overwrite.
    if (loading_) {
        zb::log::info("A scene is already loading; ignored the load of scene " + std::to_string(scene));
        return;
    }
    if (scene < 0 || scene >= engine().sceneCount()) {
        zb::log::error("SceneLoader: no scene with build index " + std::to_string(scene));
        return;
    }
    loading_ = true;
    startRoutine(load(scene, std::move(progresUpdate), std::move(completeCallBack)), "SceneLoad");
}

void SceneLoader::LoadScene(const std::string& sceneName, CompleteCallBack completeCallBack) {
    int index = engine().buildIndexOf(sceneName);
    if (index < 0) {
        zb::log::error("SceneLoader: no scene named '" + sceneName + "'");
        return;
    }
    LoadScene(index, std::move(completeCallBack));
}

void SceneLoader::ReLoadCurrentScene() {
    LoadScene(engine().activeSceneIndex());
}

std::string SceneLoader::GetCurrentSceneName() {
    // Gives an empty string when there is no current engine.
    zb::Engine* e = zb::Engine::current();
    return e ? e->activeSceneName() : std::string();
}

void SceneLoader::showGroup(bool& done) {
    if (LoadGroupTemplate) {
        if (auto* manager = zb::PopupManager::Instance) {
            LoadGroup = manager->showTemplate(*LoadGroupTemplate);
        } else {
            auto& copy = engine().instantiate(*LoadGroupTemplate, LoadGroupTemplate->parent());
            LoadGroup = copy.getComponent<zb::PopupWindow>();
            // Without a manager the copy belongs to this loader, so the callback handed to show
            // destroys it.
            if (LoadGroup)
                LoadGroup->show([&copy, e = &engine()] { e->destroy(copy); });
        }
    }
    simpleSlider = LoadGroup ? LoadGroup->slider() : nullptr;
    if (simpleSlider)
        simpleSlider->setValue(loadProgress, false);
    // The fade reports back through the caller's flag, so that flag must outlive the fade; load
    // keeps it in its own frame and waits on it. Without a fader the flag is set at once and load
    // goes straight on.
    if (LoadGroup && LoadGroup->fader())
        LoadGroup->fader()->fadeIn([&done] { done = true; });
    else
        done = true;
}

void SceneLoader::closeGroup() {
    if (LoadGroup)
        LoadGroup->close();
}

zb::Routine SceneLoader::load(int scene, ProgressUpdate progresUpdate, CompleteCallBack completeCallBack) {
    loadProgress = 0;
    float estimate = kFirstEstimate;
    double spent = 0;
    bool shown = false;
    showGroup(shown);
    if (!shown)
        co_await zb::until([&shown] { return shown; });

    auto op = engine().loadSceneAsync(scene);
    // Holds the loaded scene back so that it cannot replace this one before the bar is full.
    op->allowSceneActivation = false;
    double last = engine().time().realTime;
    // Steps go on until the scene is released: a bar that is full before the engine has loaded waits
    // there, step by step, instead of ending the load with the scene held back.
    while (!op->allowSceneActivation && !op->failed) {
        double now = engine().time().realTime;
        spent += now - last;
        last = now;
        loadProgress = std::clamp(loadProgress + kProgressStep, 0.0f, 1.0f);
        if (simpleSlider)
            simpleSlider->setValue(loadProgress, false);
        // From half the estimated time on, the engine's progress is compared with the halfway
        // mark: behind it the estimate grows, ahead of it the estimate shrinks, both within fixed
        // limits. With an estimate of 4 seconds the comparison starts after 2.
        if (spent >= estimate / 2) {
            if (op->progress < kHalfLoaded)
                estimate = std::min(kLongestEstimate, estimate * kAdjust);
            else if (op->progress > kHalfLoaded)
                estimate = std::max(kShortestEstimate, estimate / kAdjust);
        }
        // Both conditions are needed: a quick load still waits for the bar, and a full bar still
        // waits for the engine.
        if (op->progress >= kLoaded && loadProgress >= kBarFull) {
            zb::log::info("-------------> Load time: " + std::to_string(spent));
            op->allowSceneActivation = true;
            closeGroup();
            if (completeCallBack)
                completeCallBack();
        }
        // Also runs on the releasing step, so the last progress report comes after
        // completeCallBack.
        if (progresUpdate)
            progresUpdate(loadProgress);
        if (op->allowSceneActivation)
            break;
        // A longer estimate means longer pauses and a slower bar. The wait is in real seconds,
        // like the time measured above.
        co_await zb::realSeconds(estimate / kSteps);
    }
    // On failure the window is closed and completeCallBack is not called.
    if (op->failed) {
        zb::log::error("SceneLoader: the load of scene " + std::to_string(scene) + " failed");
        closeGroup();
    }
    // The scene switch that follows ends this component; until then a further load stays ignored.
}
