#pragma once
// Base of every behaviour attached to an object, with the engine's ordered lifecycle:
// awake (once, when first active), onEnable, start (before the first update), update / fixedUpdate /
// lateUpdate, onDisable, onDestroy; plus application focus and quit.
#include "platform/core/routine.h"
#include "platform/core/signal.h"

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zb {

class Object;
class Engine;
class CloneMap;

class Component {
public:
    Component() = default;
    // Copies (made when a template is instanced) keep the enabled flag only: the copy starts its own life.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }

    // Stepped routines owned by this component: they end when it is destroyed or its object is deactivated.
    RoutineId startRoutine(Routine routine, std::string name = {});
    void stopRoutine(RoutineId id);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(RoutineId id) const;

    // Delayed calls by name (they survive deactivation and end with the component).
    void invoke(std::string name, float delaySeconds, std::function<void()> call);
    void invokeRepeating(std::string name, float delaySeconds, float repeatSeconds,
                         std::function<void()> call);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;

    // Keeps a signal's connection while the component lives: it is disconnected when the component is
    // destroyed, so a slot that reaches the component is never called after it.
    void keepConnected(Connection connection);
    // Disconnects every connection kept so far (a screen that stops listening while it is hidden).
    void dropConnections();

    // Named messages: register in awake(); Object::sendMessage calls them. An argument arrives as std::any.
    void handleMessage(std::string name, std::function<void()> handler);
    void handleMessage(std::string name, std::function<void(const std::any&)> handler);
    bool receiveMessage(std::string_view name, const std::any* arg);

    // Application notifications, sent to every live component.
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationQuit() {}

    // After a template is instanced, lets a copy point at the copies of objects inside the template.
    virtual void onCloned(const CloneMap& /*map*/) {}

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // A component that does not override one of these is not called for it again after the first time
    // (most components have none, and the engine walks every component for each, many times a frame).
    // An override must not call this base version.
    virtual void update() { loops_.update = false; }
    virtual void fixedUpdate() { loops_.fixedUpdate = false; }
    virtual void lateUpdate() { loops_.lateUpdate = false; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false; // onEnable ran without a matching onDisable yet
    bool destroyed_ = false;
    struct Loops {
        bool update = true, fixedUpdate = true, lateUpdate = true;
    } loops_; // which of the per-frame calls the component has
    std::unordered_map<std::string, std::function<void(const std::any*)>> messages_;
    std::vector<Connection> connections_;
};

} // namespace zb
