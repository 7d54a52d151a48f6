/*
 * Runs the object world: it owns the objects, drives their components through their lifecycle and
 * switches scenes. Each frame advances time, takes input, starts new components, runs fixed steps,
 * updates, routines, delayed calls, tweens and late updates, and then frees what was marked,
 * switches scene if asked and renders. The lists of components and of pending starts hold bare
 * pointers to what the objects own, so entries must leave them before the owner frees anything.
 * While a scene is built or a template copied, two counters hold back awake and enable until the
 * whole group exists.
 */
#include "platform/core/engine.h"

#include "platform/core/clone_map.h"
#include "platform/core/log.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>

namespace zb {
namespace {
// Engines nest: a new one becomes current and hands the place back to the previous one when it
// ends, so they must be destroyed in the reverse order of their creation.
Engine* gCurrent = nullptr;
// Counted across all engines, so a stamp remembered from one engine never equals a stamp of
// another.
std::atomic<std::uint64_t> gLiveSetStamps{0};

// Shared by the whole process, so renaming a layer changes it for every engine. Slots not listed
// here, such as 3, start out empty.
std::array<std::string, 32>& layerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

Engine::Engine() : scheduler_(time_), previous_(gCurrent) {
    gCurrent = this;
    noteLiveSetChanged();
}

EngineSystem::~EngineSystem() {
    // Walks a copy, because removeSystem erases from engines_ while the loop runs.
    for (Engine* e : std::vector<Engine*>(engines_))
        e->removeSystem(*this);
}

Engine::~Engine() {
    // The systems must still be joined here, since shutdown tells them of each component and
    // object that goes. They are detached afterwards so that neither side keeps a pointer to the
    // other.
    shutdown();
    for (EngineSystem* s : std::vector<EngineSystem*>(systems_))
        removeSystem(*s);
    if (gCurrent == this)
        gCurrent = previous_;
}

void Engine::noteLiveSetChanged() {
    liveSetStamp_ = ++gLiveSetStamps;
}

void Engine::shutdown() {
    noteLiveSetChanged();
    // Everything ends: disable, then destroy, then free, so components can still reach their peers.
    for (auto* c : components_)
        if (!c->destroyed_)
            disableIfEnabled(*c);
    for (auto* c : components_)
        if (!c->destroyed_) {
            // Marked before the call, so a message or another destroy request that reaches this
            // component from inside its onDestroy is ignored.
            c->destroyed_ = true;
            if (c->awoken_)
                c->onDestroy();
            c->dropConnections();
        }
    for (auto* c : components_)
        for (auto* s : systems_)
            s->componentDestroyed(*c);
    for (auto& o : objects_) {
        tweens_.objectDestroyed(*o);
        for (auto* s : systems_)
            s->objectDestroyed(*o);
    }
    scheduler_.clear();
    tweens_.cancelAll();
    delayed_.clear();
    toStart_.clear();
    toDestroy_.clear();
    componentsToDestroy_.clear();
    // The bare component pointers go before the objects, whose release frees the components
    // themselves.
    components_.clear();
    objects_.clear();
}

Engine* Engine::current() {
    return gCurrent;
}

// ---- objects ----

Object& Engine::createObject(std::string name, Object* parent) {
    auto obj = std::unique_ptr<Object>(new Object(*this, nextObjectId_++, std::move(name)));
    Object& o = *obj;
    o.scene_ = building_ > 0 ? pendingBuildIndex_ : activeSceneIndex_;
    objects_.push_back(std::move(obj));
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        // A scene of -1 marks objects that outlive scene switches, and a child created under one
        // takes the mark over.
        if (parent->scene_ == -1)
            o.scene_ = -1;
    }
    // Remembered in creation order, which is the order awakeBuilt wakes them in once the builder
    // has returned.
    if (building_ > 0)
        builtObjects_.push_back(&o);
    requestRedraw();
    return o;
}

Object& Engine::instantiate(const Object& original, Object* parent) {
    return instantiateCopy(original, parent, nullptr);
}

Object& Engine::instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent) {
    std::pair<Vec3, Quat> pose{position, rotation};
    return instantiateCopy(original, parent, &pose);
}

// Works in passes under the cloning_ guard: copy the whole tree, place the root, then let each
// copied component swap its pointers through the map. Only after that is anything woken, so an
// awake() sees a complete copy whose references already point inside it. During a scene build the
// waking is left to awakeBuilt.
Object& Engine::instantiateCopy(const Object& original, Object* parent, const std::pair<Vec3, Quat>* pose) {
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    ++cloning_;
    Object& root = createObject(original.name() + "(Clone)", parent);
    cloneInto(original, root, map, pairs);
    root.template_ = false;
    if (pose) {
        root.setPosition(pose->first);
        root.setRotation(pose->second);
    }
    for (auto& [from, to] : pairs)
        to->onCloned(map);
    --cloning_;
    noteLiveSetChanged();
    // The copy starts its life now: awake for all its components, then enable.
    if (building_ == 0)
        activationChanged(root);
    return root;
}

void Engine::cloneInto(const Object& from, Object& to, CloneMap& map,
                       std::vector<std::pair<const Component*, Component*>>& pairs) {
    map.add(&from, &to);
    to.setTag(from.tag());
    to.setLayer(from.layer());
    to.setActive(from.activeSelf());
    to.setLocalPosition(from.localPosition());
    to.setLocalRotation(from.localRotation());
    to.setLocalScale(from.localScale());
    for (std::size_t i = 0; i < from.components_.size(); ++i) {
        const Component& c = *from.components_[i];
        if (c.isDestroyed())
            continue;
        // cloners_ runs parallel to components_: one index in both belongs to one component, so
        // whatever removes from one must remove from the other.
        auto cloner = from.cloners_[i];
        if (!cloner) {
            log::error("Component of '" + from.name() + "' cannot be copied; its copy lacks it");
            continue;
        }
        // The cloner is handed on with the copy, so that the copy can itself be instanced later.
        Component& copy = to.attach(cloner(c), cloner);
        map.add(&c, &copy);
        pairs.emplace_back(&c, &copy);
    }
    for (auto* child : from.children()) {
        Object& c = createObject(child->name(), &to);
        cloneInto(*child, c, map, pairs);
    }
}

void Engine::destroy(Object& object, float delaySeconds) {
    if (object.destroyPending_)
        return;
    if (delaySeconds > 0) {
        // A due time is in scaled game time: a delay of 2 asked for at time 10 is stored as 12.
        toDestroy_.push_back({&object, time_.time + delaySeconds});
        return;
    }
    std::vector<Object*> all{&object};
    object.collectDescendants(all);
    // The whole subtree is marked, so a later destroy of a child returns at once. The objects stay
    // in memory and can still be found until the end of the frame.
    for (auto* o : all)
        o->destroyPending_ = true;
    toDestroy_.push_back({&object, 0});
}

void Engine::destroy(Component& component) {
    if (component.destroyed_)
        return;
    componentsToDestroy_.push_back(&component);
}

Object* Engine::find(std::string_view name) const {
    // The list is in creation order, so of several active objects with this name the oldest is
    // returned.
    for (auto& o : objects_)
        if (o->name_ == name && !o->isTemplate() && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

Object* Engine::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag_ == tag && !o->isTemplate() && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

std::vector<Object*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (o->tag_ == tag && !o->isTemplate() && o->activeInHierarchy())
            out.push_back(o.get());
    return out;
}

std::vector<Object*> Engine::allObjects() const {
    std::vector<Object*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_)
        out.push_back(o.get());
    return out;
}

void Engine::dontDestroyOnLoad(Object& object) {
    // switchScene destroys whole trees from their roots, so the object must become a root of its
    // own or it would go with its parent.
    if (object.parent_)
        object.setParent(nullptr);
    std::vector<Object*> all{&object};
    object.collectDescendants(all);
    for (auto* o : all)
        o->scene_ = -1;
}

int Engine::nameToLayer(std::string_view name) {
    auto& names = layerNames();
    // Unnamed slots are passed over, so an empty name gives -1 and not the first free layer.
    for (int i = 0; i < 32; ++i)
        if (!names[std::size_t(i)].empty() && names[std::size_t(i)] == name)
            return i;
    return -1;
}

std::string Engine::layerToName(int layer) {
    return layer >= 0 && layer < 32 ? layerNames()[std::size_t(layer)] : std::string{};
}

void Engine::setLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32)
        layerNames()[std::size_t(layer)] = std::move(name);
}

// ---- lifecycle ----

bool Engine::live(const Component& c) const {
    // The enabled flag is left out: a disabled component on an active object still gets awake(),
    // while onEnable asks for the flag as well.
    return !c.destroyed_ && !c.object_->isTemplate() && c.object_->activeInHierarchy();
}

void Engine::componentAdded(Component& c) {
    components_.push_back(&c);
    noteLiveSetChanged();
    if (building_ > 0 || cloning_ > 0)
        return; // woken when the scene build or the copy is complete
    if (!live(c))
        return;
    wake(c);
    enableIfLive(c);
}

void Engine::wake(Component& c) {
    if (c.awoken_ || c.destroyed_)
        return;
    // Set before the call, so an awake() that switches its own object off and on does not run a
    // second time.
    c.awoken_ = true;
    c.awake();
}

void Engine::enableIfLive(Component& c) {
    // Liveness is tested again here, because the awake() of some other component may have switched
    // this one or its object off in the meantime.
    if (!c.awoken_ || c.enableCalled_ || !c.enabled_ || !live(c))
        return;
    c.enableCalled_ = true;
    c.onEnable();
    // Disabling and enabling again before the start queues the component twice; started_ makes the
    // second entry harmless.
    if (!c.started_)
        toStart_.push_back(&c);
}

void Engine::disableIfEnabled(Component& c) {
    if (!c.enableCalled_)
        return;
    // The flag pairs the two calls: onDisable runs only when an onEnable is outstanding, and
    // clearing it first keeps a nested change from repeating the call.
    c.enableCalled_ = false;
    c.onDisable();
}

void Engine::activationChanged(Object& root) {
    noteLiveSetChanged();
    if (building_ > 0 || cloning_ > 0)
        return;
    std::vector<Object*> all{&root};
    root.collectDescendants(all);
    bool nowLive = root.activeInHierarchy() && !root.isTemplate();
    // Gathered before any callback runs, since a callback may add objects or components and
    // disturb the lists being walked.
    std::vector<Component*> comps;
    for (auto* o : all)
        for (auto& c : o->components_)
            comps.push_back(c.get());
    if (nowLive) {
        // All are woken before the first is enabled, so an onEnable can count on its active peers
        // having had their awake().
        for (auto* c : comps)
            if (live(*c))
                wake(*c);
        for (auto* c : comps)
            enableIfLive(*c);
    } else {
        for (auto* c : comps) {
            disableIfEnabled(*c);
            scheduler_.stopAll(c); // routines end when their object goes inactive
        }
    }
}

void Engine::componentEnabledChanged(Component& c) {
    noteLiveSetChanged();
    if (building_ > 0 || cloning_ > 0)
        return;
    if (c.enabled_) {
        if (live(c))
            wake(c);
        enableIfLive(c);
    } else {
        // The component's routines are left running here; they are stopped when its object goes
        // inactive or the component is destroyed.
        disableIfEnabled(c);
    }
}

// Makes the same two passes as activationChanged, over everything the builder created, so no
// onEnable runs ahead of the awake() of a component built later in the scene.
void Engine::awakeBuilt(const std::vector<Object*>& built) {
    std::vector<Component*> comps;
    for (auto* o : built)
        for (auto& c : o->components_)
            comps.push_back(c.get());
    for (auto* c : comps)
        if (live(*c))
            wake(*c);
    for (auto* c : comps)
        enableIfLive(*c);
}

void Engine::startNewComponents() {
    // Components started here may add more; they start in the same pass.
    for (int guard = 0; !toStart_.empty() && guard < 16; ++guard) {
        // Taken as a batch, because a start() may append to toStart_. After 16 rounds the loop
        // gives up, so components that keep creating others cannot hang the frame; the rest stay
        // queued for the next pass.
        auto batch = std::move(toStart_);
        toStart_.clear();
        // One that was disabled before its turn is dropped here, and enabling it again queues it
        // afresh.
        for (auto* c : batch)
            if (!c->started_ && !c->destroyed_ && c->enableCalled_ && live(*c)) {
                c->started_ = true;
                c->start();
            }
    }
}

// ---- delayed calls ----

void Engine::invoke(Component* owner, std::string name, float delay, float repeat,
                    std::function<void()> call) {
    // Due in game time, so a time scale of 0 holds the call back; a negative delay counts as none.
    delayed_.push_back({owner, std::move(name), time_.time + std::max(0.0f, delay), repeat, std::move(call)});
}

void Engine::cancelInvoke(const Component* owner, std::string_view name, bool all) {
    // Entries are only marked, because runDelayedCalls may be walking this list by index; it
    // erases them when it is done.
    for (auto& d : delayed_)
        if (d.owner == owner && (all || d.name == name))
            d.cancelled = true;
}

bool Engine::isInvoking(const Component* owner, std::string_view name) const {
    for (auto& d : delayed_)
        if (!d.cancelled && d.owner == owner && d.name == name)
            return true;
    return false;
}

void Engine::runDelayedCalls() {
    // The count is fixed first, so a call added with no delay from inside another one waits for
    // the next frame. Indices are used because such an addition may move the vector's storage.
    std::size_t n = delayed_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (delayed_[i].cancelled || delayed_[i].due > time_.time + 1e-5)
            continue;
        if (delayed_[i].owner && delayed_[i].owner->destroyed_) {
            delayed_[i].cancelled = true;
            continue;
        }
        auto call = delayed_[i].call; // the call may add more delayed calls
        // Settled before the call, so a cancelInvoke made inside it still holds. The next time
        // follows from the old due time, so there is no drift, and missed turns are made up one
        // per frame: due at 1.0, repeating every 0.5, with the time at 2.1, it runs now and in
        // each of the next two frames.
        if (delayed_[i].repeat > 0)
            delayed_[i].due += delayed_[i].repeat;
        else
            delayed_[i].cancelled = true;
        call();
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](auto& d) { return d.cancelled; }),
                   delayed_.end());
}

// ---- the frame ----

void Engine::frame(float deltaSeconds) {
    float dt = std::max(0.0f, deltaSeconds);
    // Real time takes the full delta, the game's clocks a capped one, so a stall does not make the
    // game leap. With a maximum of 0.1 and a scale of 0.5, a frame of 0.3 s adds 0.3 to realTime,
    // 0.1 to unscaledTime and 0.05 to time.
    time_.realTime += dt;
    time_.unscaledDeltaTime = std::min(dt, time_.maximumDeltaTime);
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    for (auto* s : systems_)
        s->input(*this);
    startNewComponents();
    runPhysicsSteps();
    // Repeated for components that the fixed steps created or enabled, so that they are started
    // before this frame's update.
    startNewComponents();

    // Components added by an update lie beyond this count and wait for the next frame. Removals
    // wait for finishFrame, so the indices below it stay valid.
    std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->loops_.update && c->started_ && c->enableCalled_ && live(*c))
            c->update();
    }
    scheduler_.resumePhase(WaitKind::Frame);
    runDelayedCalls();
    tweens_.update(time_.deltaTime, time_.unscaledDeltaTime);
    for (auto* s : systems_)
        s->afterUpdate(*this);
    n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->loops_.lateUpdate && c->started_ && c->enableCalled_ && live(*c))
            c->lateUpdate();
    }
    scheduler_.resumePhase(WaitKind::EndOfFrame);
    // Cleared just before finishFrame, which sets it again if it switches scene; the rendering
    // below depends on it.
    sceneSwitchedThisFrame_ = false;
    finishFrame();
    // A scene built at the end of this frame has not started yet (its components start next frame): it is
    // not shown until it has, so no half-made scene ever reaches the screen.
    if (!sceneSwitchedThisFrame_)
        for (auto* s : systems_)
            s->render(*this);
}

void Engine::runPhysicsSteps() {
    // Time left over is carried into the next frame: with a step of 0.02, a frame of 0.05 runs two
    // steps and keeps 0.01.
    physicsAccumulator_ += time_.deltaTime;
    const float step = time_.fixedDeltaTime;
    int steps = 0;
    float frameDelta = time_.deltaTime;
    // The slack lets a frame as long as the step run it in spite of rounding, which may leave the
    // accumulator a hair below zero.
    while (physicsAccumulator_ >= step - 1e-6 && steps < time_.maxStepsPerFrame) {
        time_.inFixedStep = true;
        // Inside a step deltaTime is the length of the step, for code that reads it in
        // fixedUpdate; the frame's own value is put back after the loop.
        time_.deltaTime = step;
        time_.fixedTime += step;
        ++time_.physicsStepCount;
        // Systems step first, so fixedUpdate and then the routines waiting for a step see what
        // they did.
        for (auto* s : systems_)
            s->physicsStep(*this, step);
        scheduler_.notePhysicsStep();
        std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c->loops_.fixedUpdate && c->started_ && c->enableCalled_ && live(*c))
                c->fixedUpdate();
        }
        scheduler_.resumePhase(WaitKind::PhysicsStep);
        physicsAccumulator_ -= step;
        ++steps;
    }
    if (steps == time_.maxStepsPerFrame && physicsAccumulator_ >= step)
        physicsAccumulator_ = 0; // too far behind: drop the backlog rather than spiral
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
}

void Engine::finishFrame() {
    // Component removals.
    auto comps = std::move(componentsToDestroy_);
    componentsToDestroy_.clear();
    for (auto* c : comps) {
        if (c->destroyed_)
            continue;
        // The component is disabled, marked, told, and cut off from signals, routines, delayed
        // calls and systems before it is freed, so that none of them keeps a pointer to it.
        disableIfEnabled(*c);
        c->destroyed_ = true;
        noteLiveSetChanged();
        if (c->awoken_)
            c->onDestroy();
        c->dropConnections();
        scheduler_.stopAll(c);
        cancelInvoke(c, {}, true);
        for (auto* s : systems_)
            s->componentDestroyed(*c);
        Object* owner = c->object_;
        auto& list = owner->components_;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == c) {
                components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
                toStart_.erase(std::remove(toStart_.begin(), toStart_.end(), c), toStart_.end());
                owner->cloners_.erase(owner->cloners_.begin() + long(i));
                list.erase(list.begin() + long(i)); // frees c
                break;
            }
    }
    // Object destruction, including delayed ones that are due.
    std::vector<Object*> now;
    for (auto& d : toDestroy_)
        if (d.due <= time_.time + 1e-9 && !d.object->destroyPending_)
            destroy(*d.object); // marks it; collected below
    for (auto& d : toDestroy_)
        if (d.object->destroyPending_)
            now.push_back(d.object);
    toDestroy_.erase(std::remove_if(toDestroy_.begin(), toDestroy_.end(),
                                    [](auto& d) { return d.object->destroyPending_; }),
                     toDestroy_.end());
    // A child destroyed together with its parent is handled by the parent.
    for (auto* o : now) {
        bool ancestorListed = false;
        for (Object* p = o->parent_; p && !ancestorListed; p = p->parent_)
            ancestorListed = std::find(now.begin(), now.end(), p) != now.end();
        if (!ancestorListed)
            destroyNow(*o);
    }
    // Done before the test below, so a load released now is switched to in this same frame.
    advanceSceneLoads();
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Cleared before the switch, so a loadScene made by the new scene's builder or an awake()
        // is kept for the next frame.
        pendingScene_ = -1;
        switchScene(index);
        sceneSwitchedThisFrame_ = true;
    }
}

// Takes out a whole subtree in passes: disable all, destroy all, tell the services, unlink and
// free. Each pass is finished before the next begins, so an onDestroy can still reach the other
// components of the subtree, which by then have all been disabled.
void Engine::destroyNow(Object& object) {
    noteLiveSetChanged();
    std::vector<Object*> all{&object};
    object.collectDescendants(all);
    for (auto* o : all)
        o->destroyPending_ = true;
    for (auto* o : all)
        for (auto& c : o->components_)
            disableIfEnabled(*c);
    for (auto* o : all)
        for (auto& c : o->components_) {
            if (c->destroyed_)
                continue;
            c->destroyed_ = true;
            if (c->awoken_)
                c->onDestroy();
            c->dropConnections();
        }
    for (auto* o : all) {
        for (auto& c : o->components_) {
            scheduler_.stopAll(c.get());
            cancelInvoke(c.get(), {}, true);
            for (auto* s : systems_)
                s->componentDestroyed(*c);
        }
        tweens_.objectDestroyed(*o);
        for (auto* s : systems_)
            s->objectDestroyed(*o);
    }
    // Only the root has a parent outside the subtree, so this is the one link to cut.
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object.parent_ = nullptr;
    }
    std::vector<Component*> dead;
    for (auto* o : all)
        for (auto& c : o->components_)
            dead.push_back(c.get());
    // Sorted so that the two sweeps below can look each entry up by binary search instead of
    // comparing it with every dead component.
    std::sort(dead.begin(), dead.end());
    components_.erase(
        std::remove_if(components_.begin(), components_.end(),
                       [&](Component* c) { return std::binary_search(dead.begin(), dead.end(), c); }),
        components_.end());
    toStart_.erase(
        std::remove_if(toStart_.begin(), toStart_.end(),
                       [&](Component* c) { return std::binary_search(dead.begin(), dead.end(), c); }),
        toStart_.end());
    // Erasing the objects frees their components too, so this has to follow the sweeps over
    // components_ and toStart_.
    std::sort(all.begin(), all.end());
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [&](auto& o) { return std::binary_search(all.begin(), all.end(), o.get()); }),
        objects_.end());
    requestRedraw();
}

bool Engine::workUnderWay() const {
    // Loads, a pending switch and components not yet started need further frames to finish, even
    // when nothing else is going on.
    if (!loads_.empty() || pendingScene_ >= 0 || !toStart_.empty())
        return true;
    return std::any_of(systems_.begin(), systems_.end(), [](const EngineSystem* s) { return s->busy(); });
}

bool Engine::waitForBusyWork(double seconds) {
    auto end =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(seconds));
    for (auto* s : systems_) {
        // One deadline covers all systems: of 0.1 s, when the first wait took 0.04 s, the next is
        // offered 0.06 s.
        double left = std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        if (s->busy() && s->waitForWork(left))
            return true;
    }
    return false;
}

double Engine::secondsToNextTimedWork() const {
    double next = scheduler_.realSecondsToNextWake();
    auto consider = [&](double due) {
        // Turns game time into real seconds: due at 12, with the time at 10 and a scale of 2, is 1
        // s away, and anything overdue is 0. At a scale of 0 game time stands still, so these
        // entries are left out.
        if (time_.timeScale > 0)
            next = std::min(next, std::max(0.0, (due - time_.time) / double(time_.timeScale)));
    };
    for (const auto& d : delayed_)
        if (!d.cancelled)
            consider(d.due);
    for (const auto& d : toDestroy_)
        consider(d.due);
    return next;
}

bool Engine::takeRedrawRequest() {
    // Reading clears the flag, so several requests between two calls count as one.
    bool r = redrawRequested_;
    redrawRequested_ = false;
    return r;
}

void Engine::run(const Clock& clock) {
    double last = clock.now();
    while (!quitRequested_) {
        double now = clock.now();
        frame(float(now - last));
        last = now;
    }
    // A copy is walked, since a handler may add components. Unlike the focus notice, this one also
    // reaches components that were never awake.
    for (auto* c : std::vector<Component*>(components_))
        if (!c->destroyed_)
            c->onApplicationQuit();
}

void Engine::setApplicationFocus(bool focused) {
    for (auto* c : std::vector<Component*>(components_))
        if (!c->destroyed_ && c->awoken_)
            c->onApplicationFocus(focused);
}

void Engine::addSystem(EngineSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) != systems_.end())
        return;
    // Both sides record the link, so whichever is destroyed first can take itself off the other.
    // Systems are called in the order they were added.
    systems_.push_back(&system);
    system.engines_.push_back(this);
}

void Engine::removeSystem(EngineSystem& system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
    auto& joined = system.engines_;
    joined.erase(std::remove(joined.begin(), joined.end(), this), joined.end());
}

// ---- scenes ----

void Engine::registerScene(std::string name, SceneBuilder builder, ScenePreparation prepare) {
    // The place in this list is the scene's build index, so the order of registration matters to
    // callers that load by number. Of two scenes with one name, the first is found.
    scenes_.push_back({std::move(name), std::move(builder), std::move(prepare)});
}

bool Engine::prepareScene(std::string_view name) {
    int i = sceneIndex(name);
    if (i < 0 || !scenes_[std::size_t(i)].prepare)
        return false;
    if (isPreparing(name))
        return true;
    // The task gets its own copy of the function, as a later registerScene may move the entries of
    // scenes_. It runs on another thread while frames go on, and switchScene collects its result.
    ScenePreparation prepare = scenes_[std::size_t(i)].prepare;
    prepared_.push_back({i, std::async(std::launch::async, [prepare] {
                                // Left alone, the exception would come out of get() in
                                // switchScene; this way the result is null and the scene is built
                                // all the same.
                                try {
                                    return prepare();
                                } catch (const std::exception& e) {
                                    log::error(std::string("scene preparation failed: ") + e.what());
                                    return std::shared_ptr<const void>();
                                }
                            }).share()});
    return true;
}

bool Engine::isPreparing(std::string_view name) const {
    int i = sceneIndex(name);
    // Stays true after the work has finished, until the next scene switch empties prepared_.
    return std::any_of(prepared_.begin(), prepared_.end(),
                       [i](const Prepared& p) { return p.buildIndex == i; });
}

int Engine::sceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name)
            return int(i);
    return -1;
}

bool Engine::loadScene(std::string_view name) {
    int i = sceneIndex(name);
    if (i < 0) {
        log::error("Scene '" + std::string(name) + "' is not registered");
        return false;
    }
    return loadScene(i);
}

bool Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(scenes_.size())) {
        log::error("Scene index " + std::to_string(buildIndex) + " is not registered");
        return false;
    }
    // Only noted here; finishFrame makes the switch, so the caller's scene lasts to the end of the
    // frame. A second call before then replaces the first.
    pendingScene_ = buildIndex;
    return true;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(std::string_view name) {
    int i = sceneIndex(name);
    if (i < 0) {
        log::error("Scene '" + std::string(name) + "' is not registered");
        // An unknown scene still yields an object, marked as failed, so the caller needs no null
        // check.
        auto failed = std::make_shared<SceneLoad>();
        failed->sceneName = std::string(name);
        failed->failed = true;
        return failed;
    }
    return loadSceneAsync(i);
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(int buildIndex) {
    auto load = std::make_shared<SceneLoad>();
    if (buildIndex < 0 || buildIndex >= int(scenes_.size())) {
        load->failed = true;
        return load;
    }
    load->sceneName = scenes_[std::size_t(buildIndex)].name;
    // loadIndices_ and loads_ are parallel lists and must be added to and erased from together.
    loadIndices_.push_back(buildIndex);
    loads_.push_back(load);
    return load;
}

void Engine::advanceSceneLoads() {
    // Loading is simulated in steps of asyncLoadStep_ a frame; at 0.9 the load waits for its release.
    for (std::size_t i = 0; i < loads_.size(); ++i) {
        auto& load = loads_[i];
        if (load->progress < 0.9f - 1e-4f) {
            // With a step of 0.25 the progress goes 0.25, 0.5, 0.75, 0.9. The release is first
            // looked at in the frame after that.
            load->progress = std::min(0.9f, load->progress + asyncLoadStep_);
            if (load->progress >= 0.9f - 1e-4f)
                load->progress = 0.9f; // steps that do not add up to 0.9 exactly still arrive there
            continue;
        }
        // Loads are released one at a time, and none while a switch is pending; the others wait at
        // 0.9. activating_ holds on to this one so that switchScene can mark it done.
        if (load->allowSceneActivation && pendingScene_ < 0) {
            pendingScene_ = loadIndices_[i];
            activating_ = load;
            loads_.erase(loads_.begin() + long(i));
            loadIndices_.erase(loadIndices_.begin() + long(i));
            break;
        }
    }
}

void Engine::switchScene(int buildIndex) {
    // Every object of the old scene goes, but those kept across loads.
    std::vector<Object*> roots;
    // Gathered first, because destroyNow erases from objects_. Children go with their roots.
    for (auto& o : objects_)
        if (!o->parent_ && o->scene_ != -1)
            roots.push_back(o.get());
    for (auto* r : roots)
        destroyNow(*r);
    // Delayed requests for objects that have just gone are dropped, as their pointers no longer
    // lead anywhere; those for kept objects stay.
    toDestroy_.erase(std::remove_if(toDestroy_.begin(), toDestroy_.end(),
                                    [&](auto& d) {
                                        return std::find_if(objects_.begin(), objects_.end(), [&](auto& o) {
                                                   return o.get() == d.object;
                                               }) == objects_.end();
                                    }),
                     toDestroy_.end());
    // This scene's preparation is taken (waited for if still running); others are let go unused.
    std::shared_ptr<const void> preparedWork;
    for (auto& p : prepared_)
        if (p.buildIndex == buildIndex)
            preparedWork = p.work.get();
    prepared_.clear();
    activeSceneIndex_ = buildIndex;
    activeScene_ = scenes_[std::size_t(buildIndex)].name;
    pendingBuildIndex_ = buildIndex;
    builtObjects_.clear();
    ++building_;
    try {
        // If the builder throws, the objects it made before that stay: they are woken below and
        // the scene counts as loaded.
        scenes_[std::size_t(buildIndex)].builder(*this);
    } catch (const std::exception& e) {
        log::error("Scene '" + activeScene_ + "' failed to build: " + e.what());
    }
    --building_;
    preparedWork.reset(); // the scene holds what it uses now
    noteLiveSetChanged();
    auto built = std::move(builtObjects_);
    builtObjects_.clear();
    awakeBuilt(built);
    // Set only for a load begun by loadSceneAsync, and marked done after the waking, so whoever
    // polls isDone finds the new scene awake.
    if (activating_) {
        activating_->progress = 1;
        activating_->isDone = true;
        activating_.reset();
    }
    log::info("Scene '" + activeScene_ + "' loaded");
}

} // namespace zb
