#pragma once
// Runs the engine in real time: one Engine::frame per display refresh from a SteadyClock, sleeping between
// frames until the next refresh or the next input event. When nothing is drawn and no input comes, a frame
// costs only the engine's own update, so an idle game uses next to no CPU.
#include "platform/core/clock.h"
#include "platform/core/engine.h"

#include <cstdint>

namespace zb {

class RenderSystem;

class RealtimeRunner {
public:
    // `render` may be null (headless runs sleep with the standard library).
    RealtimeRunner(Engine& engine, RenderSystem* render);

    // Frames until Engine::quit(), then onApplicationQuit to every component (as Engine::run).
    void run();
    // Frames for `seconds` of real time (or until quit); returns the number of frames run.
    std::uint64_t runFor(double seconds);
    // Caps the frame rate (0: the display's rate).
    void setMaxFrameRate(float hz) { maxHz_ = hz; }

    std::uint64_t frames() const { return frames_; }

private:
    bool step(double endTime);
    double interval() const;

    Engine& engine_;
    RenderSystem* render_;
    SteadyClock clock_;
    double last_ = -1;
    double nextDeadline_ = 0;
    float maxHz_ = 0;
    std::uint64_t frames_ = 0;
};

} // namespace zb
