#pragma once
// Runs the engine in real time: one Engine::frame per display refresh from a SteadyClock, sleeping between
// frames until the next refresh. A window that has shown nothing new for a few frames, while no facility
// has work under way (a transfer in flight, a scene loading), is idle: frames then come at kIdleFrameRate
// only, and any window event (input, focus, exposure) brings the next one at once, so a still table costs
// next to no CPU and still answers the first touch without delay. Whatever changes on screen (a tween, a
// ball, a clock's digit) is drawn and puts the pace back to the display's. An idle frame still comes on time
// for a routine or delayed call waiting on the clock, and a scene just built is shown at the next refresh.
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

    static constexpr double kIdleFrameRate = 5;
    static constexpr int kQuietFramesBeforeIdle = 3;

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
    int quietFrames_ = 0; // frames in a row that showed nothing new
};

} // namespace zb
