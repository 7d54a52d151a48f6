/*
 * Runs stepped coroutines: each goes forward until it waits, then sits in a list until a phase
 * pass finds its wait over. A co_await reaches suspendOn or startChild through the entry pointer
 * kept in the promise; later resumePhase calls run, which resumes the frame and tidies up if it
 * ended. Entries are heap objects that are marked dead first and erased only after the outermost
 * pass, so references to them survive starts and stops made by the routines themselves. A child
 * routine has an entry of its own, linked both ways with the parent it holds up.
 */
#include "platform/core/scheduler.h"

#include "platform/core/log.h"
#include "platform/core/time.h"

#include <algorithm>
#include <limits>

namespace zb {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = other.release();
    }
    return *this;
}

Routine::~Routine() {
    // A routine that was never started owns its frame.
    if (handle_)
        handle_.destroy();
}

// Once this returns, the coroutine moves to its final suspend point, so run sees it as done and an
// awaiting parent goes on as if the child had ended normally.
void Routine::promise_type::unhandled_exception() noexcept {
    // A failing routine ends; the failure never crosses into its owner.
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("routine failed: ") + e.what());
    } catch (...) {
        log::error("routine failed");
    }
}

void Routine::WaitAwaiter::await_suspend(Handle h) noexcept {
    RoutineEntry* e = h.promise().entry;
    e->scheduler->suspendOn(*e, std::move(wait));
}

bool Routine::ChildAwaiter::await_suspend(Handle h) noexcept {
    RoutineEntry* e = h.promise().entry;
    // Suspend only while the child is still running.
    return e->scheduler->startChild(*e, child);
}

Scheduler::~Scheduler() {
    clear();
}

void Scheduler::clear() {
    for (auto& e : entries_)
        if (e->handle)
            e->handle.destroy();
    entries_.clear();
    byId_.clear();
}

// Ids count from 1, which leaves 0 free to mean an empty routine or one that ended in its first
// run.
RoutineId Scheduler::start(Routine routine, Component* owner, std::string name) {
    auto handle = routine.release();
    if (!handle)
        return 0;
    RoutineEntry* e = startEntry(handle, owner, std::move(name), nullptr);
    return e && !e->dead ? e->id : 0;
}

RoutineEntry* Scheduler::startEntry(Routine::Handle handle, Component* owner, std::string name,
                                    RoutineEntry* parent) {
    auto entry = std::make_unique<RoutineEntry>();
    RoutineEntry* e = entry.get();
    e->id = nextId_++;
    e->handle = handle;
    e->scheduler = this;
    e->owner = owner;
    e->name = std::move(name);
    e->parent = parent;
    // Must be set before run, because the first co_await reads the entry from the promise.
    handle.promise().entry = e;
    entries_.push_back(std::move(entry));
    byId_[e->id] = e;
    run(*e);
    return e;
}

bool Scheduler::startChild(RoutineEntry& parent, Routine::Handle child) {
    RoutineEntry* c = startEntry(child, parent.owner, {}, &parent);
    // The child ended in its first run, before parent.child was set, so finish did not resume the
    // parent. Returning false lets the parent carry on without suspending.
    if (c->dead)
        return false;
    parent.child = c;
    parent.wait = {WaitKind::Child, 0, {}};
    return true;
}

// Notes when the wait began as well as when it ends. For example, seconds(2.5) begun at game time
// 10 gives wakeAt 12.5, and suspendFrame keeps even seconds(0) from ending before the next frame.
void Scheduler::suspendOn(RoutineEntry& e, Wait wait) {
    e.wait = std::move(wait);
    e.suspendFrame = time_.frameCount;
    e.suspendStep = physicsSteps_;
    if (e.wait.kind == WaitKind::Seconds)
        e.wakeAt = time_.time + e.wait.amount;
    else if (e.wait.kind == WaitKind::RealSeconds)
        e.wakeAt = time_.realTime + e.wait.amount;
}

void Scheduler::run(RoutineEntry& e) {
    if (e.dead || e.running)
        return;
    e.running = true;
    e.wait = {};
    e.handle.resume();
    e.running = false;
    if (e.stopRequested)
        kill(e);
    else if (e.handle.done())
        finish(e);
}

void Scheduler::finish(RoutineEntry& e) {
    RoutineEntry* parent = e.parent;
    // The frame goes first, so the child's locals are destroyed before the parent continues.
    e.handle.destroy();
    e.handle = {};
    e.dead = true;
    byId_.erase(e.id);
    if (parent && !parent->dead && parent->child == &e) {
        parent->child = nullptr;
        // The parent goes on at once, in the same phase its child ended in.
        if (!parent->running)
            run(*parent);
    }
}

void Scheduler::kill(RoutineEntry& e) {
    if (e.dead)
        return;
    // The chain is taken down from its innermost routine outwards.
    if (e.child)
        kill(*e.child);
    // A frame cannot be destroyed while it executes, so the request is only noted here and run
    // carries it out when the routine next suspends or ends.
    if (e.running) {
        e.stopRequested = true;
        return;
    }
    if (e.parent && e.parent->child == &e)
        e.parent->child = nullptr;
    if (e.handle)
        e.handle.destroy();
    e.handle = {};
    e.dead = true;
    byId_.erase(e.id);
}

void Scheduler::stop(RoutineId id) {
    auto it = byId_.find(id);
    if (it == byId_.end())
        return;
    RoutineEntry* e = it->second;
    // Stopping a child stops the routine that awaits it too, as the whole chain is one routine.
    while (e->parent && !e->parent->dead)
        e = e->parent;
    kill(*e);
}

// Matches only top routines, since children carry no name and fall with their parent through kill.
void Scheduler::stopNamed(const Component* owner, std::string_view name) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& e = *entries_[i];
        if (!e.dead && e.owner == owner && !e.parent && e.name == name)
            kill(e);
    }
}

void Scheduler::stopAll(const Component* owner) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& e = *entries_[i];
        if (!e.dead && e.owner == owner)
            kill(e);
    }
}

bool Scheduler::isRunning(RoutineId id) const {
    return byId_.count(id) > 0;
}

std::size_t Scheduler::count() const {
    return byId_.size();
}

// Game time left is divided by the time scale: 4 game seconds at scale 2 are 2 real seconds. A
// wake time already passed gives 0, not a negative wait.
double Scheduler::realSecondsToNextWake() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& e : entries_) {
        if (e->dead)
            continue;
        if (e->wait.kind == WaitKind::RealSeconds)
            next = std::min(next, e->wakeAt - time_.realTime);
        else if (e->wait.kind == WaitKind::Seconds && time_.timeScale > 0)
            next = std::min(next, (e->wakeAt - time_.time) / double(time_.timeScale));
    }
    return std::max(next, 0.0);
}

bool Scheduler::due(const RoutineEntry& e, WaitKind phase) const {
    switch (e.wait.kind) {
    case WaitKind::PhysicsStep:
        return phase == WaitKind::PhysicsStep && physicsSteps_ > e.suspendStep;
    case WaitKind::EndOfFrame:
        return phase == WaitKind::EndOfFrame;
    case WaitKind::Frame:
        return phase == WaitKind::Frame && time_.frameCount > e.suspendFrame;
    case WaitKind::Seconds:
        return phase == WaitKind::Frame && time_.frameCount > e.suspendFrame && time_.time >= e.wakeAt - 1e-5;
    case WaitKind::RealSeconds:
        return phase == WaitKind::Frame && time_.frameCount > e.suspendFrame &&
               time_.realTime >= e.wakeAt - 1e-5;
    // There is no frame check here, so a condition can be met in the frame the wait began. An
    // empty predicate counts as met.
    case WaitKind::Until:
        return phase == WaitKind::Frame && (!e.wait.predicate || e.wait.predicate());
    case WaitKind::Child:
    case WaitKind::None:
        return false;
    }
    return false;
}

void Scheduler::resumePhase(WaitKind phase) {
    ++passDepth_;
    // Routines started during this pass are appended and not visited: they already ran to their first wait.
    std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.dead || e.running || !due(e, phase))
            continue;
        run(e);
    }
    // Only the outermost pass may erase, as a nested one would shift the entries the outer loop is
    // still indexing.
    --passDepth_;
    if (passDepth_ == 0)
        compact();
}

void Scheduler::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return e->dead; }),
                   entries_.end());
}

} // namespace zb
