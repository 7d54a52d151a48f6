#pragma once
// Loads a scene in the background behind a loading pop-up whose bar moves in 25 steps of 0.04. The step
// length follows an estimate of the load time that grows while the engine is behind the bar and shrinks
// while it is ahead (0.2 to 3 seconds, on real time so a paused game still loads), so a quick scene still
// shows its bar fill and a slow one keeps the bar moving. A load always ends with its scene released, however
// slow the engine is; a load asked for while one runs (a double click) is ignored.
//
// A scene component: the first instance is the process-wide Instance, a later one removes its own object.
#include "platform/core/component.h"
#include "platform/core/instance.h"

#include <functional>
#include <string>

namespace zb {
class Object;
class PopupWindow;
class Slider;
} // namespace zb

class SceneLoader : public zb::Component, public zb::FirstInstanceStays<SceneLoader> {
public:
    using ProgressUpdate = std::function<void(float)>;
    using CompleteCallBack = std::function<void()>;

    // Scene values.
    zb::Object* LoadGroupTemplate = nullptr; // the loading pop-up to show (a PopupWindow template), or none
    // The load in progress.
    zb::PopupWindow* LoadGroup = nullptr;
    zb::Slider* simpleSlider = nullptr;
    float loadProgress = 0;

    // Loads the scene with build index `scene`; `progresUpdate` gets the shown progress after every step,
    // `completeCallBack` runs once when the scene is released.
    void LoadScene(int scene, CompleteCallBack completeCallBack = {});
    void LoadScene(int scene, ProgressUpdate progresUpdate, CompleteCallBack completeCallBack);
    void LoadScene(const std::string& sceneName, CompleteCallBack completeCallBack = {});
    void ReLoadCurrentScene();
    bool isLoading() const { return loading_; }

    // The active scene's name (needs no instance).
    static std::string GetCurrentSceneName();

    // The constants of one load.
    static constexpr float kFirstEstimate = 0.25f;
    static constexpr float kShortestEstimate = 0.2f;
    static constexpr float kLongestEstimate = 3;
    static constexpr int kSteps = 25;
    static constexpr float kProgressStep = 0.04f;
    static constexpr float kHalfLoaded = 0.5f;
    static constexpr float kLoaded = 0.9f;
    static constexpr float kBarFull = 0.99f;
    static constexpr float kAdjust = 1.1f;

protected:
    void awake() override;
    void onDestroy() override;

private:
    zb::Routine load(int scene, ProgressUpdate progresUpdate, CompleteCallBack completeCallBack);
    void showGroup(bool& done);
    void closeGroup();
    bool loading_ = false;
};
