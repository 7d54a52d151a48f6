/*
 * Forwards a component's requests for routines, delayed calls and enabling to its engine, passing
 * itself as the owner so that they can be ended with it. The component itself holds just its
 * flags, its signal connections and its message handlers. Calls to the engine go through the
 * owning object, so the component must be attached before they are made.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace zb {

Engine& Component::engine() const {
    return object_->engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Before it is attached a component just keeps the flag; the engine reads it once the
    // component is added.
    if (object_)
        engine().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return object_ && enabled_ && !destroyed_ && !object_->isTemplate() && object_->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine, std::string name) {
    if (destroyed_ || !object_->activeInHierarchy() || object_->isTemplate()) {
        log::error("Routine '" + name + "' not started: object '" + object_->name() + "' is inactive");
        return 0;
    }
    return engine().routines().start(std::move(routine), this, std::move(name));
}

void Component::stopRoutine(RoutineId id) {
    engine().routines().stop(id);
}
void Component::stopRoutine(std::string_view name) {
    engine().routines().stopNamed(this, name);
}
void Component::stopAllRoutines() {
    engine().routines().stopAll(this);
}
bool Component::isRoutineRunning(RoutineId id) const {
    return engine().routines().isRunning(id);
}

void Component::invoke(std::string name, float delaySeconds, std::function<void()> call) {
    engine().invoke(this, std::move(name), delaySeconds, 0, std::move(call));
}

void Component::invokeRepeating(std::string name, float delaySeconds, float repeatSeconds,
                                std::function<void()> call) {
    // The engine takes a repeat of 0 as a single call, so a period of zero or less becomes a
    // millisecond.
    engine().invoke(this, std::move(name), delaySeconds, repeatSeconds > 0 ? repeatSeconds : 0.001f,
                    std::move(call));
}

void Component::cancelInvoke(std::string_view name) {
    engine().cancelInvoke(this, name, false);
}
void Component::cancelInvoke() {
    engine().cancelInvoke(this, {}, true);
}

void Component::keepConnected(Connection connection) {
    if (destroyed_)
        return; // disconnected at once: nothing may call a destroyed component
    connections_.push_back(std::move(connection));
}

void Component::dropConnections() {
    connections_.clear();
}
bool Component::isInvoking(std::string_view name) const {
    return engine().isInvoking(this, name);
}

void Component::handleMessage(std::string name, std::function<void()> handler) {
    // Both kinds of handler share one map, so registering a name again replaces the earlier
    // handler, whichever kind it was.
    messages_[std::move(name)] = [h = std::move(handler)](const std::any*) { h(); };
}

void Component::handleMessage(std::string name, std::function<void(const std::any&)> handler) {
    messages_[std::move(name)] = [h = std::move(handler)](const std::any* arg) {
        // A message sent without an argument still needs something to refer to, so the handler
        // gets an empty std::any.
        static const std::any none;
        h(arg ? *arg : none);
    };
}

bool Component::receiveMessage(std::string_view name, const std::any* arg) {
    if (destroyed_)
        return false;
    auto it = messages_.find(std::string(name));
    if (it == messages_.end())
        return false;
    auto handler = it->second; // a handler may replace itself while it runs
    handler(arg);
    return true;
}

} // namespace zb
