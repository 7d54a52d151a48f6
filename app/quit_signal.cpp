/*
 * Signals only set a flag; the component's update() later reads it on a frame and quits the
 * engine.
 */
#include "app/quit_signal.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <atomic>
#include <csignal>

namespace zb::app {
namespace {

std::atomic<bool> gRequested{false};

extern "C" void noteQuitSignal(int) {
    // A handler may do only async-signal-safe work, so logging and quitting are left to update().
    gRequested.store(true, std::memory_order_relaxed);
}

} // namespace

void QuitOnSignal::install() {
    struct sigaction action {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

bool QuitOnSignal::requested() {
    return gRequested.load(std::memory_order_relaxed);
}

void QuitOnSignal::update() {
    // Once a quit is pending, nothing is logged again.
    if (!requested() || engine().quitRequested())
        return;
    log::info("Asked to stop: the game ends");
    engine().quit();
}

} // namespace zb::app
