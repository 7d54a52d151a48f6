#pragma once
// The engine: objects and their lifecycle, the frame loop, scenes, routines, delayed calls and tweens.
//
// One frame: input; as many fixed physics steps as the accumulated time asks for (each: the systems step
// the world and deliver its events, then fixedUpdate, then routines waiting on a physics step); start of
// new components; update; routines waiting on time, a frame or a condition; delayed calls; tweens;
// lateUpdate; end-of-frame routines; destruction and scene switches; rendering.
#include "platform/core/clock.h"
#include "platform/core/clone_map.h"
#include "platform/core/object.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

class Engine;
class CloneMap;

// A facility that joins the loop (input, physics, rendering, audio, web requests). It leaves every engine
// it joined when it goes, so facilities and the engine may end in any order: the engine's teardown
// (Engine::shutdown) only ever reaches the facilities still there.
class EngineSystem {
public:
    EngineSystem() = default;
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;
    virtual ~EngineSystem();
    virtual void input(Engine&) {}
    virtual void physicsStep(Engine&, float /*stepSeconds*/) {}
    virtual void afterUpdate(Engine&) {} // after routines and tweens, before lateUpdate
    virtual void render(Engine&) {}
    virtual void objectDestroyed(Object&) {}
    virtual void componentDestroyed(Component&) {}
    // Work under way that frames move on (a transfer in flight): while any facility is busy, a game
    // that paces its frames keeps the display's rate even when nothing is drawn.
    virtual bool busy() const { return false; }
    // Between frames, while busy: moves the work on for at most `seconds` (it may block on it) and returns
    // true as soon as a result waits for the next frame. A facility that cannot wait so returns false at
    // once.
    virtual bool waitForWork(double /*seconds*/) { return false; }

private:
    friend class Engine;
    std::vector<Engine*> engines_; // the engines it has joined
};

using SceneBuilder = std::function<void(Engine&)>;
// Work a scene's build can do ahead, off the main thread (decoding the pictures it shows). It returns
// whatever keeps the prepared work alive until the build has taken it (the pictures' handles).
using ScenePreparation = std::function<std::shared_ptr<const void>()>;

// Progress of an asynchronous scene load: 0..0.9 while loading, 0.9 while waiting for release, 1 when done.
struct SceneLoad {
    std::string sceneName;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    bool failed = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the latest made and not yet gone).
    static Engine* current();

    Time& time() { return time_; }
    const Time& time() const { return time_; }

    // Objects.
    Object& createObject(std::string name, Object* parent = nullptr);
    // A deep copy of `original` with its children and components; the copy's name gets "(Clone)".
    Object& instantiate(const Object& original, Object* parent = nullptr);
    Object& instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent = nullptr);
    void destroy(Object& object, float delaySeconds = 0);
    void destroy(Component& component);
    Object* find(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findComponent() const;
    template <class T> std::vector<T*> findComponents() const;
    void dontDestroyOnLoad(Object& object);
    std::size_t objectCount() const { return objects_.size(); }
    // Every object, in creation order (roots and children).
    std::vector<Object*> allObjects() const;

    // Layers 0..31 by number and name.
    static int nameToLayer(std::string_view name);
    static std::string layerToName(int layer);
    static void setLayerName(int layer, std::string name);

    // Scenes, numbered in the order they are registered.
    void registerScene(std::string name, SceneBuilder builder, ScenePreparation prepare = {});
    // Starts the preparation of a scene on a worker, so a load that follows builds it sooner (a wait
    // before the load, such as the start-up's second before its menu, is spent on it). The build waits for
    // a preparation still running and lets it go once built; a load of another scene lets it go unused.
    // False for a scene that is not registered or has no preparation; once per scene until it is loaded.
    bool prepareScene(std::string_view name);
    bool isPreparing(std::string_view name) const;
    bool loadScene(std::string_view name); // at the end of this frame
    bool loadScene(int buildIndex);
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneIndex() const { return activeSceneIndex_; }
    int sceneCount() const { return int(scenes_.size()); }
    // The build index of a registered scene, or -1.
    int buildIndexOf(std::string_view name) const { return sceneIndex(name); }
    bool isBuildingScene() const { return building_ > 0; }
    // The last frame ended by building a new scene (it is shown from the next frame on).
    bool sceneBuiltLastFrame() const { return sceneSwitchedThisFrame_; }
    // How far an asynchronous load moves per frame (0.3 by default: loaded after three frames). Tests
    // slow it down to stand in for a heavy scene.
    void setAsyncLoadStep(float progressPerFrame) { asyncLoadStep_ = progressPerFrame; }

    // The loop. frame() runs one frame of `deltaSeconds` (headless runs and tests); run() drives frames
    // from `clock` until quit() is called.
    void frame(float deltaSeconds);
    void run(const Clock& clock);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void setApplicationFocus(bool focused);
    // Asks the renderer for a new picture (renderers may skip frames in which nothing changed). Every
    // transform set asks, so the count of requests changes whenever anything may have moved.
    void requestRedraw() {
        redrawRequested_ = true;
        ++redrawRequests_;
    }
    std::uint64_t redrawRequests() const { return redrawRequests_; }
    // A facility is busy (EngineSystem::busy), a scene is loading, or components wait for their start (a
    // scene built at the end of the last frame is not shown yet).
    bool workUnderWay() const;
    // Lets busy facilities move their work on between frames for at most `seconds`; true as soon as one
    // has a result for the next frame.
    bool waitForBusyWork(double seconds);
    // Real seconds until the next routine, delayed call or delayed destruction waiting on a clock is due
    // (0 when one is due now, infinity when none waits): a game that slows its frames while nothing
    // changes still runs a frame for it on time.
    double secondsToNextTimedWork() const;
    bool takeRedrawRequest();
    // Changes whenever which components are live may have changed (one added or destroyed, enabled or
    // disabled, its object activated, re-parented, tagged or made a template): lookups cache by it. Never
    // the same for two engines, so a cache keyed by it cannot mistake one engine for another.
    std::uint64_t liveSetStamp() const { return liveSetStamp_; }
    void noteLiveSetChanged();

    // Destroys every object now (onDisable, then onDestroy for all) while the facilities still joined can
    // see it. The app calls it before its facilities go, so components can still reach them while they
    // end; the destructor does the same with the facilities that are still there.
    void shutdown();

    // Facilities, called in the order they were added.
    void addSystem(EngineSystem& system);
    void removeSystem(EngineSystem& system);
    template <class T> T* system() const;

    Scheduler& routines() { return scheduler_; }
    Tweens& tweens() { return tweens_; }

    // Delayed calls (used through Component::invoke).
    void invoke(Component* owner, std::string name, float delay, float repeat, std::function<void()> call);
    void cancelInvoke(const Component* owner, std::string_view name, bool all);
    bool isInvoking(const Component* owner, std::string_view name) const;

private:
    friend class Object;
    friend class Component;
    struct Scene {
        std::string name;
        SceneBuilder builder;
        ScenePreparation prepare;
    };
    struct Prepared {
        int buildIndex = -1;
        std::shared_future<std::shared_ptr<const void>> work;
    };
    struct DelayedCall {
        Component* owner;
        std::string name;
        double due;
        float repeat;
        std::function<void()> call;
        bool cancelled = false;
    };
    struct PendingDestroy {
        Object* object;
        double due;
    };

    // Lifecycle plumbing used by Object and Component.
    void componentAdded(Component& c);
    void activationChanged(Object& root);
    void componentEnabledChanged(Component& c);
    void wake(Component& c);
    void enableIfLive(Component& c);
    void disableIfEnabled(Component& c);
    bool live(const Component& c) const;

    void runPhysicsSteps();
    void startNewComponents();
    void runDelayedCalls();
    void finishFrame();
    void destroyNow(Object& object);
    void switchScene(int buildIndex);
    void advanceSceneLoads();
    int sceneIndex(std::string_view name) const;
    void awakeBuilt(const std::vector<Object*>& built);
    Object& instantiateCopy(const Object& original, Object* parent, const std::pair<Vec3, Quat>* pose);
    void cloneInto(const Object& from, Object& to, CloneMap& map,
                   std::vector<std::pair<const Component*, Component*>>& pairs);

    Time time_;
    Scheduler scheduler_;
    Tweens tweens_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Component*> components_; // every live component, in creation order
    std::vector<Component*> toStart_;
    std::vector<PendingDestroy> toDestroy_;
    std::vector<Component*> componentsToDestroy_;
    std::vector<DelayedCall> delayed_;
    std::vector<EngineSystem*> systems_;
    std::vector<Scene> scenes_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    std::vector<Prepared> prepared_;
    std::vector<Object*> builtObjects_;
    std::string activeScene_;
    bool sceneSwitchedThisFrame_ = false;
    int activeSceneIndex_ = -1;
    int pendingScene_ = -1;
    int pendingBuildIndex_ = -1;
    std::vector<int> loadIndices_;
    std::shared_ptr<SceneLoad> activating_;
    int building_ = 0;
    int cloning_ = 0;
    std::uint64_t nextObjectId_ = 1;
    double physicsAccumulator_ = 0;
    float asyncLoadStep_ = 0.3f;
    bool quitRequested_ = false;
    bool redrawRequested_ = true;
    std::uint64_t redrawRequests_ = 0;
    bool componentsDirty_ = false;
    std::uint64_t liveSetStamp_ = 0;
    Engine* previous_ = nullptr;
};

template <class T> T* Engine::findComponent() const {
    for (auto* c : components_)
        if (!c->isDestroyed() && !c->object().isTemplate() && c->object().activeInHierarchy())
            if (auto* t = dynamic_cast<T*>(c))
                return t;
    return nullptr;
}

template <class T> std::vector<T*> Engine::findComponents() const {
    std::vector<T*> out;
    for (auto* c : components_)
        if (!c->isDestroyed() && !c->object().isTemplate() && c->object().activeInHierarchy())
            if (auto* t = dynamic_cast<T*>(c))
                out.push_back(t);
    return out;
}

template <class T> T* Engine::system() const {
    for (auto* s : systems_)
        if (auto* t = dynamic_cast<T*>(s))
            return t;
    return nullptr;
}

} // namespace zb
