#pragma once
// Owns every running routine, resumes each in its phase of the frame, stops them by id, name or owner.
#include "platform/core/routine.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zb {

struct Time;

struct RoutineEntry {
    RoutineId id = 0;
    Routine::Handle handle;
    Scheduler* scheduler = nullptr;
    Component* owner = nullptr;
    std::string name;
    Wait wait;
    double wakeAt = 0;
    std::uint64_t suspendFrame = 0;
    std::uint64_t suspendStep = 0;
    RoutineEntry* parent = nullptr; // routine awaiting this one
    RoutineEntry* child = nullptr;  // routine this one awaits
    bool running = false;
    bool stopRequested = false;
    bool dead = false;
};

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait. Returns 0 when it finished without waiting.
    RoutineId start(Routine routine, Component* owner, std::string name = {});
    void stop(RoutineId id);
    void stopNamed(const Component* owner, std::string_view name);
    void stopAll(const Component* owner);
    bool isRunning(RoutineId id) const;
    std::size_t count() const;
    // Real seconds until the first routine waiting on a clock (Seconds or RealSeconds) is due; infinity
    // when none is (or game time stands still for all that wait on it).
    double realSecondsToNextWake() const;
    // Ends every routine (the engine's shutdown).
    void clear();

    // Resumes every routine whose wait of this kind is over. Frame resumes Seconds, RealSeconds, Frame,
    // Until.
    void resumePhase(WaitKind phase);
    // Called after each physics step so PhysicsStep waits know which step they are in.
    void notePhysicsStep() { ++physicsSteps_; }

    // Internal: used by the awaiters.
    void suspendOn(RoutineEntry& entry, Wait wait);
    bool startChild(RoutineEntry& parent, Routine::Handle child);

private:
    RoutineEntry* startEntry(Routine::Handle handle, Component* owner, std::string name,
                             RoutineEntry* parent);
    void run(RoutineEntry& entry);
    void finish(RoutineEntry& entry);
    void kill(RoutineEntry& entry);
    bool due(const RoutineEntry& entry, WaitKind phase) const;
    void compact();

    const Time& time_;
    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    std::unordered_map<RoutineId, RoutineEntry*> byId_;
    RoutineId nextId_ = 1;
    std::uint64_t physicsSteps_ = 0;
    int passDepth_ = 0;
};

} // namespace zb
