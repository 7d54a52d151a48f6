#pragma once
#include <cstdint>

namespace zb {

// The engine's clock values for the frame being run.
struct Time {
    double time = 0;         // game time, scaled
    double unscaledTime = 0; // game time, unscaled
    double realTime = 0;     // the clock's time since the engine started
    float deltaTime = 0;     // this frame, scaled (inside a physics step: the step length)
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;      // physics step
    float maximumDeltaTime = 1.0f / 3; // longer frames are cut to this
    int maxStepsPerFrame = 8; // physics steps run at most per frame; the rest of the backlog is dropped
    double fixedTime = 0;
    std::uint64_t frameCount = 0;
    std::uint64_t physicsStepCount = 0;
    bool inFixedStep = false;
};

} // namespace zb
