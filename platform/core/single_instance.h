#pragma once
// One running copy of the game per data folder: the first copy holds a lock there and listens on a
// socket beside it; a later copy finds the lock taken, asks the first to come to the front, and stops.
// Two copies on one data folder would start two local servers on one database.
#include "platform/core/engine.h"

#include <functional>
#include <string>

namespace zb {

class SingleInstance : public EngineSystem {
public:
    enum class Outcome {
        First,          // this copy holds the lock
        AlreadyRunning, // another copy holds it; it was asked to come to the front when it could be reached
        Unguarded,      // the folder cannot hold a lock (read-only, full): this copy runs without a guard
    };

    SingleInstance() = default;
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock in `folder` (created if missing).
    [[nodiscard]] Outcome acquire(const std::string& folder);
    Outcome outcome() const { return outcome_; }
    // True when the other copy answered the request to come to the front.
    bool notifiedRunningCopy() const { return notified_; }

    // Called on the main loop when a later copy asks this one to come to the front.
    void onRaiseRequest(std::function<void()> callback) { onRaise_ = std::move(callback); }
    // Serves waiting requests now (the engine calls it through input(), a few times a second: a copy
    // asking is rare, and a system call every frame would keep an idle game busy).
    void poll();

    void input(Engine& engine) override;

private:
    void release();

    Outcome outcome_ = Outcome::Unguarded;
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::string socketPath_;
    bool notified_ = false;
    std::function<void()> onRaise_;
    double nextPoll_ = 0; // engine real time of the next poll
};

} // namespace zb
