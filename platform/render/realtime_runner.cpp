#include "platform/render/realtime_runner.h"

#include "platform/core/object.h"
#include "platform/render/render_system.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

namespace zb {

RealtimeRunner::RealtimeRunner(Engine& engine, RenderSystem* render) : engine_(engine), render_(render) {}

double RealtimeRunner::interval() const {
    double display = render_ ? render_->refreshInterval() : 1.0 / 60;
    if (maxHz_ > 0)
        return std::max(display, 1.0 / double(maxHz_));
    return display;
}

void RealtimeRunner::run() {
    while (!engine_.quitRequested())
        step(std::numeric_limits<double>::infinity());
    // As Engine::run does when the game ends.
    for (Object* o : engine_.allObjects())
        for (const auto& c : o->components())
            if (!c->isDestroyed())
                c->onApplicationQuit();
}

std::uint64_t RealtimeRunner::runFor(double seconds) {
    std::uint64_t before = frames_;
    double end = clock_.now() + seconds;
    while (!engine_.quitRequested() && clock_.now() < end)
        if (!step(end))
            break;
    return frames_ - before;
}

bool RealtimeRunner::step(double endTime) {
    double now = clock_.now();
    double period = interval();
    float dt = last_ < 0 ? float(period) : float(now - last_);
    last_ = now;
    engine_.frame(dt);
    ++frames_;
    if (engine_.quitRequested())
        return false;
    bool window = render_ && render_->backend() == RenderBackend::Window;
    quietFrames_ = window && !render_->drewLastFrame() && !engine_.workUnderWay() ? quietFrames_ + 1 : 0;
    bool idle = quietFrames_ >= kQuietFramesBeforeIdle;
    // Idle frames come slowly, but never after a routine or delayed call waiting on the clock is due.
    if (idle)
        period = std::clamp(engine_.secondsToNextTimedWork(), period, std::max(period, 1.0 / kIdleFrameRate));
    // Frames keep to the display's rhythm; a late frame does not make the next ones hurry. A scene just
    // built is started and shown at once: its build was the frame's work.
    nextDeadline_ = std::max(nextDeadline_ + period, now);
    if (nextDeadline_ > now + period)
        nextDeadline_ = now + period;
    if (engine_.sceneBuiltLastFrame())
        nextDeadline_ = now;
    double wakeAt = std::min(nextDeadline_, endTime);
    double wait = wakeAt - clock_.now();
    // Work under way (a transfer) moves on meanwhile; a result that comes brings the next frame at once.
    if (wait > 0 && !idle && engine_.workUnderWay() && engine_.waitForBusyWork(wait)) {
        nextDeadline_ = clock_.now();
        wait = 0;
    } else {
        wait = wakeAt - clock_.now();
    }
    if (wait > 0) {
        if (render_) {
            if (render_->waitForEvents(wait, idle) && idle) {
                quietFrames_ = 0; // the player is back: full pace from this event on
                nextDeadline_ = clock_.now();
            }
        } else {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    return true;
}

} // namespace zb
